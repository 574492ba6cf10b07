// The analytics service: found in the scenes as a component, refusing events before it starts,
// and the desktop back end's analytics.jsonl (one valid JSON object per event, fields in order,
// on disk as soon as the call returns).
#include "engine/platform/mobile/analytics_service.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/application/application.h"
#include "engine/platform/desktop/analytics_file.h"
#include "engine/platform/mobile/platform_services.h"
#include "engine/platform/recording/recording_analytics_backend.h"
#include "support/engine_fixture.h"
#include "support/test_folder.h"

namespace {

using engine::AnalyticsService;
using engine::ProgressionStatus;
using testing::ElementsAre;

class AnalyticsServiceTest : public testing_support::EngineFixture {
 protected:
  static AnalyticsService& MakeService() {
    return *engine::SceneObject::Create("AnalyticsService")->AddComponent<AnalyticsService>();
  }

  std::vector<nlohmann::ordered_json> Lines() const {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }

  testing_support::TestDataFolder data_{"vorrin-analytics"};
  const std::filesystem::path dir = data_.Path();
};

TEST_F(AnalyticsServiceTest, TheComponentIsFoundInTheScenes) {
  EXPECT_EQ(engine::FindFirstObjectOfType<AnalyticsService>(), nullptr);
  AnalyticsService& service = MakeService();
  EXPECT_EQ(engine::FindFirstObjectOfType<AnalyticsService>(), &service);
}

TEST_F(AnalyticsServiceTest, EventsBeforeInitializeAreRefusedWithOneErrorLineEach) {
  auto& backend = engine::RecordingAnalyticsBackend::Install();
  AnalyticsService& service = MakeService();
  service.ProgressionEvent(ProgressionStatus::Start, "game");
  service.DesignEvent("Number of skeletons Killed", 3.f);
  EXPECT_THAT(
      Log().Texts(engine::LogChannel::Error),
      ElementsAre("analytics service: progression event 'game' refused: the service is not initialised",
                  "analytics service: design event 'Number of skeletons Killed' refused: the service is "
                  "not initialised"));
  service.Initialize();
  service.Initialize();
  service.ProgressionEvent(ProgressionStatus::Complete, "game", 12);
  EXPECT_EQ(backend.initializations, 1);
  ASSERT_EQ(backend.records.size(), 1u);
  EXPECT_EQ(backend.records[0].status, ProgressionStatus::Complete);
  EXPECT_EQ(backend.records[0].score, 12);
  EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));  // the fake took it
}

TEST_F(AnalyticsServiceTest, EachEventIsOneJsonLineWithTimeSessionAndItsFieldsInOrder) {
  AnalyticsService& service = MakeService();
  service.Initialize();
  service.ProgressionEvent(ProgressionStatus::Start, "game");
  // Flushed: another reader sees the line before anything else happens.
  ASSERT_EQ(Lines().size(), 1u);
  service.ProgressionEvent(ProgressionStatus::Fail, "Level  3", -7);
  service.DesignEvent("Opened shop");
  service.DesignEvent("Number of skeletons Killed", 12.9f);
  service.DesignEvent("broken", std::numeric_limits<float>::quiet_NaN());

  auto lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  std::vector<std::string> keys;
  for (const auto& line : lines) {
    std::string k;
    for (const auto& [key, value] : line.items()) k += (k.empty() ? "" : ",") + key;
    keys.push_back(k);
    EXPECT_THAT(line["time"].get<std::string>(),
                testing::MatchesRegex(
                    R"(20[0-9][0-9]-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\.[0-9]{3}Z)"));
    EXPECT_EQ(line["session"], engine::AnalyticsFile::SessionId());
  }
  EXPECT_THAT(keys, ElementsAre("time,session,event,status,progress",
                                "time,session,event,status,progress,score", "time,session,event,name",
                                "time,session,event,name,value", "time,session,event,name,value"));
  EXPECT_EQ(lines[0]["status"], "Start");
  EXPECT_EQ(lines[0]["progress"], "game");
  EXPECT_EQ(lines[1]["status"], "Fail");
  EXPECT_EQ(lines[1]["progress"], "Level  3");
  EXPECT_EQ(lines[1]["score"], -7);
  EXPECT_EQ(lines[2]["event"], "design");
  EXPECT_EQ(lines[2]["name"], "Opened shop");
  EXPECT_EQ(lines[3]["value"].dump(), "12.9");
  EXPECT_TRUE(lines[4]["value"].is_null());
  EXPECT_THAT(engine::AnalyticsFile::SessionId(), testing::MatchesRegex("[0-9a-f]{32}"));
}

TEST_F(AnalyticsServiceTest, AnUnwritableFileIsReportedOnceAndItsRecordsAreWrittenOnceItCanBe) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "analytics.jsonl") << R"({"event":"design","name":"earlier"})"
                                         << "\n";
  std::filesystem::rename(dir / "analytics.jsonl", dir / "kept");
  std::filesystem::create_directories(dir / "analytics.jsonl");  // a folder in the way
  AnalyticsService& service = MakeService();
  service.Initialize();
  service.DesignEvent("a");
  service.DesignEvent("b");
  auto errors = Log().Texts(engine::LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], testing::HasSubstr((dir / "analytics.jsonl").string()));

  // The fault goes: the file is back with what it held, and the kept records follow in order.
  std::filesystem::remove(dir / "analytics.jsonl");
  std::filesystem::rename(dir / "kept", dir / "analytics.jsonl");
  service.DesignEvent("c");
  std::vector<std::string> names;
  for (const auto& line : Lines()) names.push_back(line["name"]);
  EXPECT_THAT(names, ElementsAre("earlier", "a", "b", "c"));
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 1);
}

// A full disk (/dev/full takes the file open but fails every write): one error line, the game
// goes on, and the records wait in memory, the oldest let go past the limit.
TEST_F(AnalyticsServiceTest, AFullDiskIsReportedOnceAndTheRecordsWait) {
  engine::AnalyticsFile backend("/dev/full");
  engine::AnalyticsRecord record;
  record.kind = engine::AnalyticsRecord::Kind::Design;
  record.name = "kills";
  for (std::size_t i = 0; i < engine::AnalyticsFile::kHeldBackLimit + 5; ++i) backend.Send(record);
  EXPECT_EQ(backend.HeldBackCount(), engine::AnalyticsFile::kHeldBackLimit);
  auto errors = Log().Texts(engine::LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], testing::HasSubstr("/dev/full: a record could not be written"));
}

// A symbolic link planted at the file's name is moved aside (one line) and never written
// through: what it named stays as it was, and the records go into a fresh file.
TEST_F(AnalyticsServiceTest, ALinkAtTheFilesNameIsMovedAsideAndNeverWrittenThrough) {
  std::filesystem::create_directories(dir);
  const auto outside = dir / "outside.txt";
  std::ofstream(outside) << "not ours\n";
  std::filesystem::create_symlink(outside, dir / "analytics.jsonl");
  engine::AnalyticsFile backend(dir / "analytics.jsonl");
  engine::AnalyticsRecord record;
  record.kind = engine::AnalyticsRecord::Kind::Design;
  record.name = "kills";
  backend.Send(record);
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not ours\n");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "analytics.jsonl"));
  EXPECT_EQ(Lines().size(), 1u);
  auto errors = Log().Texts(engine::LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], testing::HasSubstr("was a symbolic link; it was moved to"));
}

}  // namespace
