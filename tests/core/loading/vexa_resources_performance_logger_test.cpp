// The timing resource access: one line per operation in its format, results passed through, and
// nothing installed by the start-up point.
#include "core/loading/vexa_resources_performance_logger.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/resources/resources.h"
#include "engine/scene/template.h"
#include "support/engine_fixture.h"

namespace {

using namespace std::chrono_literals;
using Logger = VexaResourcesPerformanceLogger;

// The log is the output under test. Elapsed times vary between runs, so Lines() checks their shape
// and replaces them with a fixed letter before the tests compare whole lines.
class ResourcesPerformanceLoggerTest : public testing_support::EngineFixture {
 protected:
  // Runs once, before the first fixture is constructed, so the registration has to outlast the
  // set-up of each test's engine.
  static void SetUpTestSuite() {
    engine::Resources::RegisterTemplate("perf_test/Crate", [](engine::SceneObject&) {});
  }

  // "[d.]hh:mm:ss[.fffffff]"
  static bool IsTimeSpan(std::string_view text) {
    // An empty part is refused explicitly, because all_of is true for an empty range.
    auto digits = [](std::string_view part) {
      return !part.empty() &&
             std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // A dot before the first colon separates days; a later one starts the fraction. In
    // "1.02:00:00.0000001" the day "1" is cut off and "02:00:00.0000001" goes on to the checks
    // below.
    if (auto colon = text.find(':'), dot = text.find('.'); dot != std::string_view::npos && dot < colon) {
      if (!digits(text.substr(0, dot))) return false;
      text.remove_prefix(dot + 1);
    }
    // Eight characters are hh:mm:ss, sixteen add a dot and seven digits; "00:00:00.001" has twelve
    // and fails. The length check also has to come first, as it keeps the fixed indexes below in
    // range.
    if (text.size() != 8 && text.size() != 16) return false;
    if (!digits(text.substr(0, 2)) || text[2] != ':' || !digits(text.substr(3, 2)) || text[5] != ':' ||
        !digits(text.substr(6, 2)))
      return false;
    return text.size() == 8 || (text[8] == '.' && digits(text.substr(9)));
  }

  // The lines written, with the time span checked and replaced by "T".
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& text : Log().Texts(engine::LogChannel::Info)) {
      // Searching from the end keeps a path that itself contains the marker from being split in
      // the wrong place. The 7 below is the marker's length.
      auto at = text.rfind(" Time: ");
      EXPECT_TRUE(at != std::string::npos && IsTimeSpan(std::string_view(text).substr(at + 7))) << text;
      // A line without the marker is kept whole, so it shows up in the comparison that follows.
      out.push_back(at == std::string::npos ? text : text.substr(0, at) + " Time: T");
    }
    return out;
  }
};

TEST_F(ResourcesPerformanceLoggerTest, ElapsedTimeIsATimeSpan) {
  EXPECT_TRUE(IsTimeSpan("1.02:00:00.0000001"));
  EXPECT_FALSE(IsTimeSpan("00:00:00.001"));
  // 1,234,500 ns are 12,345 steps of 100 ns, padded to seven digits as 0012345.
  EXPECT_EQ(Logger::FormatElapsed(1234500ns), "00:00:00.0012345");
  EXPECT_EQ(Logger::FormatElapsed(99ns), "00:00:00") << "below one 100 ns step";
  EXPECT_EQ(Logger::FormatElapsed(0ns), "00:00:00");
  EXPECT_EQ(Logger::FormatElapsed(1h + 2min + 3s + 500ms), "01:02:03.5000000");
  // 26 hours roll over into one day and two hours, and 100 ns is the smallest fraction that can be
  // shown.
  EXPECT_EQ(Logger::FormatElapsed(26h + 100ns), "1.02:00:00.0000001");
}

TEST_F(ResourcesPerformanceLoggerTest, EachOperationWritesOneLineAndPassesTheResultOn) {
  Logger::Install();
  auto crate = engine::Resources::Load<engine::Template>("perf_test/Crate");
  EXPECT_NE(crate, nullptr);
  // A load that finds nothing still writes its line, and the null result reaches the caller.
  EXPECT_EQ(engine::Resources::Load<engine::Template>("perf_test/None"), nullptr);
  engine::Resources::LoadAll<engine::Template>("perf_test");
  engine::Resources::FindObjectsOfTypeAll<engine::Template>();
  engine::Resources::FindShaderByName("Unlit/Color");
  auto request = engine::Resources::LoadAsync<engine::Template>("perf_test/Crate");
  // Taken before any frame runs, which shows that the LoadAsync line is written when the request
  // is made and not when it completes.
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
  // Comparing addresses shows that the very same access object is still in place.
  engine::ResourceAccess* before = &engine::Resources::Access();
  Logger::Initialize();
  EXPECT_EQ(&engine::Resources::Access(), before);
  engine::Resources::Load<engine::Template>("perf_test/Crate");
  EXPECT_EQ(Log().lines.size(), 0u);
}

}  // namespace
