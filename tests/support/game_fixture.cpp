#include "support/game_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/startup.h"
#include "core/loading/vexa_loader.h"
#include "engine/platform/application/application.h"
#include "engine/save/save_store.h"

namespace testing_support {

void GameFixture::SetUp() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "-" + test->name();
  std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests have "Prefix/Suite.Name/0"
  data = std::filesystem::temp_directory_path() / ("vorrin-game-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::Application::SetPersistentDataPath(data);
}

void GameFixture::TearDown() {
  harness.reset();
  engine::Application::ForceDebugBuild(std::nullopt);
  engine::SaveStore::CloseCurrent();
  std::filesystem::remove_all(data);
}

void GameFixture::Start() {
  harness.reset();
  harness = std::make_unique<EngineHarness>([](engine::Engine& e) { app::RegisterStartup(e); });
}

int GameFixture::RunUntilLoaded(int maxFrames) {
  engine::Ref<VexaLoader> loader = engine::FindFirstObjectOfType<VexaLoader>();
  EXPECT_TRUE(loader) << "no staged loader in the first scene";
  int frames = 0;
  while (loader && loader->State() != VexaLoaderState::Loaded && frames < maxFrames) {
    harness->RunFrame();
    ++frames;
  }
  EXPECT_LT(frames, maxFrames) << "the loader did not finish";
  return frames;
}

}  // namespace testing_support
