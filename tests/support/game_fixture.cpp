/*
 * Ties each test's engine to a data folder: SetUp makes the folder, Start boots on it, and
 * TearDown takes the engine down before the folder.
 */
#include "support/game_fixture.h"

#include <optional>
#include <string>

#include "app/startup.h"
#include "core/loading/vexa_loader.h"
#include "engine/platform/application/application.h"
#include "engine/save/save_store.h"

namespace testing_support {

void GameFixture::SetUp() {
  dataFolder_.emplace("vorrin-game");
  data = dataFolder_->Path();
}

void GameFixture::TearDown() {
  harness.reset();
  engine::Application::ForceDebugBuild(std::nullopt);
  dataFolder_.reset();  // closes the save store and restores the persistent path
}

void GameFixture::Start() {
  // Assigning alone would build the new engine while the old one still lived on the same folder.
  harness.reset();
  harness = std::make_unique<EngineHarness>([](engine::Engine& e) { app::RegisterStartup(e); });
}

int GameFixture::RunUntilLoaded(int maxFrames) {
  engine::Ref<VexaLoader> loader = engine::FindFirstObjectOfType<VexaLoader>();
  EXPECT_TRUE(loader) << "no staged loader in the first scene";
  int frames = 0;
  // EXPECT_TRUE does not stop the function, so a missing loader is tested again here and gives 0
  // frames.
  while (loader && loader->State() != VexaLoaderState::Loaded && frames < maxFrames) {
    harness->RunFrame();
    ++frames;
  }
  EXPECT_LT(frames, maxFrames) << "the loader did not finish";
  return frames;
}

}  // namespace testing_support
