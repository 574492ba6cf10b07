// The timing resource access: one line per operation in its format, results passed through, and
// nothing installed by the start-up point.
#include "core/vexa_resources_performance_logger.h"

#include <chrono>
#include <regex>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/resources/resources.h"
#include "engine/scene/template.h"
#include "support/engine_fixture.h"

namespace {

using namespace std::chrono_literals;
using Logger = VexaResourcesPerformanceLogger;

class ResourcesPerformanceLoggerTest : public testing_support::EngineFixture {
 protected:
  // Runs once for the suite, so the registration has to outlast the single tests that load this
  // path.
  static void SetUpTestSuite() {
    engine::Resources::RegisterTemplate("perf_test/Crate", [](engine::SceneObject&) {});
  }

  // The lines written, with the time span checked and replaced by "T".
  std::vector<std::string> Lines() {
    static const std::regex span(R"(Time: (\d+\.)?\d\d:\d\d:\d\d(\.\d{7})?$)");
    std::vector<std::string> out;
    for (const auto& text : Log().Texts(engine::LogChannel::Info)) {
      EXPECT_TRUE(std::regex_search(text, span)) << text;
      out.push_back(std::regex_replace(text, span, "Time: T"));
    }
    return out;
  }
};

TEST_F(ResourcesPerformanceLoggerTest, ElapsedTimeIsATimeSpan) {
  EXPECT_EQ(Logger::FormatElapsed(1234500ns), "00:00:00.0012345");
  EXPECT_EQ(Logger::FormatElapsed(99ns), "00:00:00") << "below one 100 ns step";
  EXPECT_EQ(Logger::FormatElapsed(0ns), "00:00:00");
  EXPECT_EQ(Logger::FormatElapsed(1h + 2min + 3s + 500ms), "01:02:03.5000000");
  EXPECT_EQ(Logger::FormatElapsed(26h + 100ns), "1.02:00:00.0000001");
}

TEST_F(ResourcesPerformanceLoggerTest, EachOperationWritesOneLineAndPassesTheResultOn) {
  Logger::Install();
  auto crate = engine::Resources::Load<engine::Template>("perf_test/Crate");
  EXPECT_NE(crate, nullptr);
  // A load that finds nothing still writes its line.
  EXPECT_EQ(engine::Resources::Load<engine::Template>("perf_test/None"), nullptr);
  engine::Resources::LoadAll<engine::Template>("perf_test");
  engine::Resources::FindObjectsOfTypeAll<engine::Template>();
  engine::Resources::FindShaderByName("Unlit/Color");
  auto request = engine::Resources::LoadAsync<engine::Template>("perf_test/Crate");
  // Taken before the frame that completes the request, so it shows that LoadAsync writes its line
  // when called.
  const auto beforeCompletion = Lines();
  RunFrame();
  EXPECT_EQ(request.Result(), crate);
  engine::Resources::UnloadAsset(crate.get());

  EXPECT_THAT(beforeCompletion, testing::ElementsAre("Load(perf_test/Crate, engine.Template) Time: T",
                                                     "Load(perf_test/None, engine.Template) Time: T",
                                                     "LoadAll(perf_test, engine.Template) Time: T",
                                                     "FindObjectsOfTypeAll(engine.Template) Time: T",
                                                     "FindShaderByName(Unlit/Color) Time: T",
                                                     "LoadAsync(perf_test/Crate, engine.Template) Time: T"));
  EXPECT_THAT(Lines().back(), "UnloadAsset(perf_test/Crate) Time: T");
}

TEST_F(ResourcesPerformanceLoggerTest, TheStartUpPointInstallsNothing) {
  // Compares addresses: the same access object must still be in place after the call.
  engine::ResourceAccess* before = &engine::Resources::Access();
  Logger::Initialize();
  EXPECT_EQ(&engine::Resources::Access(), before);
  engine::Resources::Load<engine::Template>("perf_test/Crate");
  EXPECT_EQ(Log().lines.size(), 0u);
}

}  // namespace
