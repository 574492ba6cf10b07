// Local notifications: refusal before start-up, the desktop schedule in the save database (kept
// across a reopen, cancelled, listed), delivery as a toast with the daily move, and the fallback
// to memory when the file cannot be used.
#include "engine/platform/mobile/local_notifications.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/desktop/desktop_notification_service.h"
#include "engine/platform/mobile/mobile_services.h"
#include "engine/platform/mobile/notification_store.h"
#include "engine/platform/mobile/platform_services.h"
#include "engine/platform/recording/recording_notification_service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"
#include "support/fixed_zone.h"
#include "support/test_folder.h"

namespace {

using engine::LocalNotifications;
using engine::NotificationContent;
using engine::NotificationRepeat;
using engine::NotificationTime;
using std::chrono::hours;
using std::chrono::seconds;
using testing::ElementsAre;
using testing::HasSubstr;

// 2026-06-10 09:30:00 UTC, 12:30 three hours ahead.
const NotificationTime kStart{seconds(1'781'083'800)};

// The score goes only into the subtitle, so tests tell one reminder from another by it.
NotificationContent Reminder(int score) {
  NotificationContent c;
  c.title = "Vorrin Dash";
  c.subtitle = "score " + std::to_string(score);
  c.body = "We miss you try to beat you maximum score";
  c.smallIcon = c.largeIcon = "ic_stat_quorrel_icon";
  // The keys keep their order of insertion, and the reopen test compares the dumped text, so
  // "string" has to be set before "bool".
  c.userInfo["string"] = "OK";
  c.userInfo["bool"] = true;
  return c;
}

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the notifications on a clock of the test's own, in a zone fixed three hours ahead and on a
// database in a temporary folder. Moving now makes something due; running frames lets the service
// notice it and show toasts.
class LocalNotificationsTest : public testing_support::EngineFixture {
 protected:
  LocalNotificationsTest() : zone_(testing_support::kThreeHoursAhead) { file = dir / "save.sqlite"; }

  // A desktop service on `file` and the test's clock, installed and started as the game does.
  engine::DesktopNotificationService& Start() {
    // The service reads the clock through the lambda, so a later change of now takes effect at its
    // next look. The lambda holds a pointer to the fixture, so the service must not ask for the
    // time after the fixture has gone.
    auto& service = static_cast<engine::DesktopNotificationService&>(engine::PlatformServices::Get().Install(
        std::make_unique<engine::DesktopNotificationService>(file, [this] { return now; })));
    // The runtime comes first, since initialising the notifications is refused without it; consent
    // is accepted before that initialisation.
    engine::MobileServices::Initialize();
    LocalNotifications::GrantDataPrivacyConsent();
    LocalNotifications::Initialize();
    return service;
  }

  static engine::SceneObject* Toast() { return engine::FindObjectByName("NotificationToast"); }
  static std::string ToastText(const char* name) {
    auto* o = engine::FindObjectByName(name);
    return o ? o->GetComponent<engine::Text>()->text : "<none>";
  }

  testing_support::FixedZone zone_;
  testing_support::TestFolder folder_{"vorrin-notifications"};
  // Declared after folder_, because members are initialised in that order and dir needs the
  // folder's path. file is set afterwards, in the constructor's body.
  std::filesystem::path dir = folder_.Path(), file;
  NotificationTime now = kStart;
};

// Two gates stand in a row: first the mobile-services runtime, then the notification service. Each
// refusal names the gate that stopped the operation.
TEST_F(LocalNotificationsTest, OperationsRefuseUntilTheRuntimeAndTheServiceAreUp) {
  auto& service = engine::RecordingNotificationService::Install();
  EXPECT_FALSE(LocalNotifications::IsInitialized());
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);  // a question, not an operation
  LocalNotifications::Initialize();
  EXPECT_FALSE(LocalNotifications::Schedule(Reminder(1), hours(4), NotificationRepeat::Daily));
  EXPECT_THAT(
      Log().Texts(engine::LogChannel::Error),
      ElementsAre("notifications: initialise: refused, the mobile-services runtime is not initialised",
                  "notifications: schedule: refused, the mobile-services runtime is not initialised"));

  engine::MobileServices::Initialize();
  Log().Clear();
  LocalNotifications::CancelAllPending();
  EXPECT_THAT(
      Log().Texts(engine::LogChannel::Error),
      ElementsAre("notifications: cancel all pending: refused, the notification service is not initialised"));

  LocalNotifications::GrantDataPrivacyConsent();
  LocalNotifications::Initialize();
  EXPECT_TRUE(LocalNotifications::IsInitialized());
  Log().Clear();
  LocalNotifications::CancelAllPending();
  auto id = LocalNotifications::Schedule(Reminder(2), hours(4), NotificationRepeat::Daily);
  // The delay is checked before the service is called, which is why the list of calls below holds
  // one Schedule and not two.
  EXPECT_FALSE(LocalNotifications::Schedule(Reminder(3), seconds(-1)));
  EXPECT_THAT(Log().Texts(engine::LogChannel::Error),
              ElementsAre("notifications: schedule: refused, the delay is negative (-1 s)"));
  EXPECT_THAT(service.calls,
              ElementsAre("GrantDataPrivacyConsent", "Initialize", "CancelAllPending", "Schedule"));
  ASSERT_TRUE(id);
  ASSERT_EQ(service.pending.size(), 1u);
  EXPECT_EQ(service.pending[0].fireTime, service.now + hours(4));
  EXPECT_EQ(service.pending[0].repeat, NotificationRepeat::Daily);
}

TEST_F(LocalNotificationsTest, TheScheduleSurvivesAReopenAndCancelAllEmptiesIt) {
  auto& service = Start();
  EXPECT_TRUE(service.IsPersistent());
  EXPECT_TRUE(service.HasConsent());
  // Two wins in a row: cancel, schedule; cancel, schedule. One reminder stays, the later one.
  for (int level : {3, 4}) {
    LocalNotifications::CancelAllPending();
    LocalNotifications::Schedule(Reminder(level), hours(4), NotificationRepeat::Daily);
    // The first reminder is scheduled at 12:30:00 local time and the second 90 seconds later, so
    // the one left is due at 16:31:30.
    now += seconds(90);
  }
  // This reads the file while the first service is still running, so the schedule has to be
  // written at the call and not when the game closes.
  auto reopened = engine::NotificationStore::Read(file, nullptr);
  ASSERT_EQ(reopened.size(), 1u);
  const auto& n = reopened[0];
  EXPECT_EQ(n.fireTime, kStart + seconds(90) + hours(4));
  EXPECT_EQ(n.repeat, NotificationRepeat::Daily);
  EXPECT_EQ(n.content.title, "Vorrin Dash");
  EXPECT_EQ(n.content.subtitle, "score 4");
  EXPECT_EQ(n.content.body, "We miss you try to beat you maximum score");
  EXPECT_EQ(n.content.smallIcon, "ic_stat_quorrel_icon");
  EXPECT_EQ(n.content.largeIcon, "ic_stat_quorrel_icon");
  EXPECT_EQ(n.content.userInfo.dump(), R"({"string":"OK","bool":true})");  // in the order given

  // A new run of the game reads the same schedule.
  engine::DesktopNotificationService again(file, [this] { return now; });
  ASSERT_EQ(again.Pending().size(), 1u);
  EXPECT_EQ(again.Pending()[0].id, n.id);
  // This service is used directly, and its Schedule takes a fire time, not a delay as
  // LocalNotifications::Schedule does; passing now below means due at once.
  again.CancelAllPending();
  EXPECT_TRUE(engine::NotificationStore::Read(file, nullptr).empty());
  // Ids are never reused, even after everything was cancelled.
  EXPECT_GT(again.Schedule(Reminder(5), now, NotificationRepeat::None), n.id);
}

TEST_F(LocalNotificationsTest, TheListShowsLocalTimeRepeatAndContentSoonestFirst) {
  std::vector<engine::ScheduledNotification> pending = {
      {2, kStart + hours(12), NotificationRepeat::None, {"Later", "sub", "body two", "", "", {}}},
      {1, kStart + hours(4), NotificationRepeat::Daily, Reminder(7)},
      {3, kStart - hours(1), NotificationRepeat::None, {"Missed", "", "", "", "", {}}},
  };
  // kStart is 12:30 local time. One hour earlier is 11:30 and marked due, 4 hours later is 16:30,
  // and 12 hours later falls at 00:30 on the next date. The input is not in that order, so the
  // function does the sorting.
  EXPECT_EQ(engine::FormatPendingList(pending, kStart),
            "3 pending notifications:\n"
            "2026-06-10 11:30:00 +0300 (due), once\n"
            "  title:    Missed\n"
            "  subtitle: \n"
            "  body:     \n"
            "2026-06-10 16:30:00 +0300, repeats daily\n"
            "  title:    Vorrin Dash\n"
            "  subtitle: score 7\n"
            "  body:     We miss you try to beat you maximum score\n"
            "2026-06-11 00:30:00 +0300, once\n"
            "  title:    Later\n"
            "  subtitle: sub\n"
            "  body:     body two\n");
  EXPECT_EQ(engine::FormatPendingList({}, kStart), "No pending notifications.\n");
}

TEST_F(LocalNotificationsTest, ADueNotificationIsToastedLoggedAndADailyOneMovesToItsNextDay) {
  auto& service = Start();
  std::vector<std::string> delivered;
  LocalNotifications::Delivered().Subscribe(
      [&](engine::ScheduledNotification n) { delivered.push_back(n.content.subtitle); });
  // The id is kept to prove later that the daily notification moves on under the same id and is
  // not replaced by a new one.
  auto daily = *LocalNotifications::Schedule(Reminder(3), seconds(10), NotificationRepeat::Daily);
  LocalNotifications::Schedule({"Once", "one-off", "body", "", "", {}}, seconds(10));
  RunFrame();
  EXPECT_EQ(Toast(), nullptr);

  // now equals the fire time exactly here, and that counts as due.
  now += seconds(10);
  RunFrame();
  // Subscribers hear of both in the same frame, although only the first is on screen and the
  // second toast waits its turn.
  EXPECT_THAT(delivered, ElementsAre("score 3", "one-off"));
  EXPECT_TRUE(
      Log().Contains("notification: Vorrin Dash | score 3 | We miss you try to beat you maximum score"));
  ASSERT_NE(Toast(), nullptr);
  EXPECT_EQ(ToastText("NotificationToastTitle"), "Vorrin Dash");
  EXPECT_EQ(ToastText("NotificationToastSubtitle"), "score 3");
  // It takes no touches: the game (or an advertisement) below stays usable.
  auto* panel = engine::FindObjectByName("NotificationToastPanel");
  EXPECT_EQ(
      engine::UiSystem::Get().Raycast(panel->GetComponent<engine::RectTransform>()->ScreenRect().Center()),
      nullptr);
  auto left = engine::NotificationStore::Read(file, nullptr);
  ASSERT_EQ(left.size(), 1u);  // the one-off is gone, the daily one moved a day on
  EXPECT_EQ(left[0].id, daily);
  EXPECT_EQ(left[0].fireTime, kStart + seconds(10) + hours(24));

  // Toasts due together come one after another, each for its time on the host clock.
  RunSeconds(engine::DesktopNotificationService::kToastSeconds + 0.05);
  EXPECT_EQ(ToastText("NotificationToastTitle"), "Once");
  RunSeconds(engine::DesktopNotificationService::kToastSeconds + 0.05);
  EXPECT_EQ(Toast(), nullptr);
  EXPECT_EQ(delivered.size(), 2u);  // nothing more is due
  EXPECT_FALSE(service.IsShowingToast());
}

TEST_F(LocalNotificationsTest, NothingIsDeliveredBeforeTheServiceIsInitialised) {
  {
    // The inner block closes the store before the service opens the same file.
    engine::NotificationStore store(file);
    store.Add({0, kStart - hours(30), NotificationRepeat::Daily, Reminder(1)});
  }
  engine::PlatformServices::Get().Install(
      std::make_unique<engine::DesktopNotificationService>(file, [this] { return now; }));
  engine::MobileServices::Initialize();
  RunFrames(3);
  EXPECT_EQ(Toast(), nullptr);
  LocalNotifications::Initialize();
  RunFrame();
  EXPECT_NE(Toast(), nullptr);
  // Missed days are not delivered one by one: the next time is the first one after now.
  auto left = LocalNotifications::Pending();
  ASSERT_EQ(left.size(), 1u);
  // Due 30 hours ago, it would still be 6 hours late after one day; after two days it lies 18
  // hours ahead, the first time past now.
  EXPECT_EQ(left[0].fireTime, kStart - hours(30) + hours(48));
}

TEST_F(LocalNotificationsTest, ADailyNotificationKeepsItsLocalHourAcrossSummerTime) {
  // This zone replaces the fixture's for the test. The rule sets UTC+1 in winter and UTC+2 from
  // the last Sunday of March to the last Sunday of October.
  testing_support::FixedZone central("CET-1CEST,M3.5.0,M10.5.0/3");
  // 2021-03-27 12:00 CET is 11:00 UTC; summer time starts the next night.
  const NotificationTime saturday{seconds(1'616'842'800)};
  // Sunday's 12:00 in summer time is 10:00 UTC, one hour earlier than Saturday's, hence 23 hours.
  EXPECT_EQ(engine::NextDailyFireTime(saturday, saturday), saturday + hours(23));
  // Standing exactly on Sunday's time gives Monday's, as the result has to lie after now. In the
  // case below, 400 days on is 13:00 local time, past that day's noon, so the answer is noon of
  // day 401, less the hour taken by summer time.
  EXPECT_EQ(engine::NextDailyFireTime(saturday, saturday + hours(23)), saturday + hours(23 + 24));
  // After a long gap: the first 12:00 local after now, which falls in summer time (May 2022).
  EXPECT_EQ(engine::NextDailyFireTime(saturday, saturday + hours(24 * 400)), saturday + hours(24 * 401 - 1));
}

// Fire times the clock cannot hold (the 64-bit ends, before 1970, after 2200) are refused when read,
// one line each; the game starts and a sound row beside them is kept. The next daily time of any
// two times, extremes too, comes at once and lies after now.
TEST_F(LocalNotificationsTest, ExtremeStoredFireTimesAreRefusedAndNextTimesNeverOverflow) {
  // Start and Schedule leave a file with its table and one sound row, to which the raw inserts
  // below add.
  Start();
  LocalNotifications::Schedule(Reminder(3), hours(4), NotificationRepeat::Daily);
  const std::int64_t extremes[] = {std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max(), -1,
                                   engine::kLatestFireSeconds + 1};
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The rows go in by plain SQL, around the normal Schedule call. The doubled braces are fmt's
  // escape and come out as {}, an empty JSON object. The four error lines below confirm that each
  // row arrived.
  for (std::int64_t t : extremes)
    sqlite3_exec(
        db,
        fmt::format("INSERT INTO notifications (fire_time, repeat, title, subtitle, body, small_icon, "
                    "large_icon, user_info) VALUES ({}, 'daily', 't', 's', 'b', '', '', '{{}}')",
                    t)
            .c_str(),
        nullptr, nullptr, nullptr);
  sqlite3_close(db);
  Log().Clear();
  const auto read = engine::NotificationStore::Read(file, nullptr);
  ASSERT_EQ(read.size(), 1u) << "the sound row stays";
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 4);
  EXPECT_THAT(Log().Texts(engine::LogChannel::Error),
              testing::Each(testing::HasSubstr("is not a time from 1970 to 2200")));

  using engine::NextDailyFireTime;
  const NotificationTime lowest{std::chrono::seconds(std::numeric_limits<std::int64_t>::min())};
  const NotificationTime highest{std::chrono::seconds(std::numeric_limits<std::int64_t>::max())};
  for (auto [fire, at] : {std::pair{lowest, kStart}, std::pair{highest, kStart}, std::pair{kStart, highest},
                          std::pair{lowest, lowest}, std::pair{kStart, kStart}}) {
    const NotificationTime next = NextDailyFireTime(fire, at);
    // At the last moment the clock can hold there is no later one, so the result stays there
    // instead of wrapping round.
    if (at == highest) {
      EXPECT_EQ(next, highest) << "nothing comes later";
    } else {
      EXPECT_GT(next, at);
    }
    // Holds for the lowest fire time and for kStart itself. The 25 hours leave room for a day
    // lengthened by the end of summer time.
    if (fire <= at && at == kStart) {
      EXPECT_LE(next, kStart + hours(25)) << "a day after now at most, however long ago it was due";
    }
  }
}

TEST_F(LocalNotificationsTest, AFileThatIsNotADatabaseIsLeftAloneAndTheScheduleStaysInMemory) {
  const std::string garbage = "this is not a database, and it is someone's data";
  {
    std::ofstream out(file, std::ios::binary);
    out << garbage;
  }
  auto& service = Start();
  auto errors = Log().Texts(engine::LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr(file.string()));
  EXPECT_THAT(errors[0], HasSubstr("kept in memory"));
  EXPECT_FALSE(service.IsPersistent());
  EXPECT_TRUE(LocalNotifications::Schedule(Reminder(1), hours(4), NotificationRepeat::Daily));
  EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
  // Checked after a Schedule, so neither opening nor saving has changed a byte of the file.
  EXPECT_EQ(Slurp(file), garbage);

  // A folder where the file should be: the same, one line naming it.
  Log().Clear();
  engine::NotificationStore folder(dir);
  EXPECT_FALSE(folder.IsPersistent());
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 1);
}

TEST_F(LocalNotificationsTest, TheSaveStoresOwnConnectionCanWriteAlongside) {
  auto& service = Start();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // If the file is locked, this connection retries for up to 2000 milliseconds before it gives up.
  // A lock the service kept between its calls would outlast that and fail the statements below.
  sqlite3_busy_timeout(other, 2000);
  EXPECT_EQ(sqlite3_exec(other, "CREATE TABLE IF NOT EXISTS kv (k TEXT PRIMARY KEY, v TEXT)", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(other, "INSERT INTO kv VALUES ('CurrentLevel', '3')", nullptr, nullptr, nullptr),
            SQLITE_OK);
  LocalNotifications::Schedule(Reminder(3), hours(4), NotificationRepeat::Daily);
  // A write after Schedule shows that the service has let go of the file again.
  EXPECT_EQ(sqlite3_exec(other, "UPDATE kv SET v = '4'", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(service.IsPersistent());
  EXPECT_EQ(engine::NotificationStore::Read(file, nullptr).size(), 1u);
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 0);
}

}  // namespace
