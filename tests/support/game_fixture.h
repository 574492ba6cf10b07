#pragma once
// The whole game in-process: a fresh data folder of its own and the program's real start-up
// (framework, services, content), on the headless engine's simulated clock.
#include <filesystem>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/test_folder.h"

class VexaLoader;

namespace testing_support {

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Boots a new engine (after shutting down the previous one) against the same data folder.
  void Start();
  // Runs frames until the staged loader has reached its last stage; returns how many ran.
  int RunUntilLoaded(int maxFrames = 2000);

  std::filesystem::path data;  // the persistent data folder, removed after the test
  std::unique_ptr<EngineHarness> harness;

 private:
  std::optional<TestDataFolder> dataFolder_;
};

}  // namespace testing_support
