// The reminder notification over the recording notification service, in a fixed time zone: its
// content, the 4-or-12-hour rule on the local hour, one pending reminder at a time, and a service
// that does not initialise.
#include "services/ko_notification.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "core/settings/vexa_strings.h"
#include "engine/platform/mobile/local_notifications.h"
#include "engine/platform/mobile/mobile_services.h"
#include "engine/platform/mobile/notification.h"
#include "engine/platform/recording/recording_notification_service.h"
#include "support/core_fixture.h"
#include "support/fixed_zone.h"

namespace {

using namespace std::chrono_literals;

class Reminder : public testing_support::CoreFixture {
 protected:
  // The recording service is installed before MobileServices::Initialize, so the mobile runtime
  // comes up with the recorder already in place. The pointer kept here lets the tests set the
  // clock, make initialisation fail and read what was asked.
  void SetUp() override {
    service = &engine::RecordingNotificationService::Install();
    engine::MobileServices::Initialize();
  }
  // Creates the reminder as the game does and runs its first frame.
  KoNotification* Create() {
    // Instantiate alone makes no request to the service; consent and initialisation happen in the
    // frame that follows, so a test that wants an initialised reminder has to go through that
    // frame.
    KoNotification::Instantiate(true);
    RunFrame();
    return KoNotification::Instance();
  }
  // Sets the service's clock to 2026-01-01 hh:mm local time (three hours ahead of UTC).
  void SetLocalTime(int hour, int minute) {
    // The constant is midnight UTC on 2026-01-01. Subtracting the zone's three hours turns the
    // local time into the right instant: 00:00 local becomes 21:00 UTC on 31 December, which
    // formats as 2026-01-01 00:00:00 +0300.
    service->now = engine::NotificationTime(std::chrono::seconds(1'767'225'600)) + std::chrono::hours(hour) +
                   std::chrono::minutes(minute) - 3h;
  }

  // As a member it is constructed before SetUp runs and lasts as long as the fixture. Its offset
  // must match the 3h in SetLocalTime and the +0300 in the expected texts.
  testing_support::FixedZone zone{testing_support::kThreeHoursAhead};
  engine::RecordingNotificationService* service = nullptr;
};

TEST_F(Reminder, GrantsConsentAndInitialisesTheServiceAtItsFirstFrame) {
  KoNotification::Instantiate(true);
  EXPECT_TRUE(service->calls.empty()) << "not before its first frame";
  RunFrame();
  // The whole list is compared, so the order counts too: consent has to be given before
  // Initialize, and nothing else may be called in that frame.
  EXPECT_EQ(service->calls, (std::vector<std::string>{"GrantDataPrivacyConsent", "Initialize"}));
  EXPECT_TRUE(service->consent);
  EXPECT_FALSE(Log().Contains("Dont init Notifications!!!"));
}

TEST_F(Reminder, SchedulesOneDailyReminderWithTheGamesContent) {
  KoNotification* reminder = Create();
  reminder->PushLocalNotifications(7);
  // Fatal on purpose, because the next line takes a reference to the first element.
  ASSERT_EQ(service->pending.size(), 1u);
  const engine::ScheduledNotification& n = service->pending[0];
  EXPECT_EQ(n.repeat, engine::NotificationRepeat::Daily);
  EXPECT_EQ(n.content.title, "Vorrin Dash");
  EXPECT_EQ(n.content.subtitle, "Level 7 is waiting for you");
  EXPECT_EQ(n.content.body, "We miss you! Come back and beat your best score.");
  // The dumped text is compared so that key order is checked. "string" comes before "bool", which
  // a JSON object that sorts its keys would not reproduce.
  EXPECT_EQ(n.content.userInfo.dump(), R"({"string":"OK","bool":true})") << "two entries, in this order";
  EXPECT_EQ(n.content.smallIcon, "ic_stat_quorrel_icon");
  EXPECT_EQ(n.content.largeIcon, "ic_stat_quorrel_icon");
}

// One local time of the push and the fire time expected from it, as text with date and offset, so
// that a reminder that crosses midnight shows the next day.
struct HourCase {
  int hour, minute;
  const char* firstReminder;  // local time
};

class ReminderHours : public Reminder, public testing::WithParamInterface<HourCase> {};

TEST_P(ReminderHours, TheFirstReminderFallsInTheDaytime) {
  const HourCase c = GetParam();
  KoNotification* reminder = Create();
  // The clock must be set before the push, since the fire time is counted from the service's
  // current time.
  SetLocalTime(c.hour, c.minute);
  reminder->PushLocalNotifications(3);
  ASSERT_EQ(service->pending.size(), 1u);
  EXPECT_EQ(engine::FormatLocalTime(service->pending[0].fireTime), c.firstReminder);
}

// The cases sit on both sides of each switch. Before 8:00 and from 19:00 on the delay is 12 hours
// (7:59 gives 19:59, 19:00 gives 07:00 the next day); from 8:00 to 18:59 it is 4 hours (18:59
// gives 22:59).
INSTANTIATE_TEST_SUITE_P(LocalHours, ReminderHours,
                         testing::Values(HourCase{0, 0, "2026-01-01 12:00:00 +0300"},
                                         HourCase{7, 59, "2026-01-01 19:59:00 +0300"},
                                         HourCase{8, 0, "2026-01-01 12:00:00 +0300"},
                                         HourCase{18, 59, "2026-01-01 22:59:00 +0300"},
                                         HourCase{19, 0, "2026-01-02 07:00:00 +0300"},
                                         HourCase{23, 30, "2026-01-02 11:30:00 +0300"}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores here, hence
                           // "h" instead of a colon. Minutes are not padded: 8:00 becomes At8h0.
                           return "At" + std::to_string(info.param.hour) + "h" +
                                  std::to_string(info.param.minute);
                         });

TEST_F(Reminder, TheReminderIsWrittenInThePlayersLanguage) {
  KoNotification* reminder = Create();
  // The language changes after the reminder was created, so this also shows that the texts are
  // looked up at the push and not kept from creation.
  VexaStrings::SetLanguage("ru");
  reminder->PushLocalNotifications(5);
  ASSERT_EQ(service->pending.size(), 1u);
  EXPECT_EQ(service->pending[0].content.subtitle, "Уровень 5 ждёт вас");
  EXPECT_EQ(service->pending[0].content.body, "Мы скучаем! Возвращайтесь и побейте свой рекорд.");
  EXPECT_EQ(service->pending[0].content.title, "Vorrin Dash");
}

TEST_F(Reminder, TwoWinsInARowLeaveOnlyTheLaterReminder) {
  KoNotification* reminder = Create();
  SetLocalTime(10, 0);
  reminder->PushLocalNotifications(3);
  SetLocalTime(10, 5);
  reminder->PushLocalNotifications(4);
  ASSERT_EQ(engine::LocalNotifications::Pending().size(), 1u);
  EXPECT_EQ(service->pending[0].content.subtitle, "Level 4 is waiting for you");
  // Four hours after the second push at 10:05; a reminder left from the first push would show
  // 14:00.
  EXPECT_EQ(engine::FormatLocalTime(service->pending[0].fireTime), "2026-01-01 14:05:00 +0300");
  // Each push cancels before it schedules. In the opposite order the cancel would also remove the
  // reminder just scheduled.
  EXPECT_EQ(service->calls,
            (std::vector<std::string>{"GrantDataPrivacyConsent", "Initialize", "CancelAllPending", "Schedule",
                                      "CancelAllPending", "Schedule"}));
}

TEST_F(Reminder, AServiceThatDoesNotInitialiseIsLoggedAndStillAsked) {
  // Has to be set before Create, because its frame is the one that calls Initialize.
  service->initializeSucceeds = false;
  KoNotification* reminder = Create();
  EXPECT_EQ(Log().Texts(engine::LogChannel::Info), std::vector<std::string>{"Dont init Notifications!!!"});
  reminder->PushLocalNotifications(2);
  // The requests still go to the platform, which refuses them while its service is down.
  EXPECT_TRUE(Log().Contains(
      "notifications: cancel all pending: refused, the notification service is not initialised"));
  EXPECT_TRUE(
      Log().Contains("notifications: schedule: refused, the notification service is not initialised"));
  EXPECT_TRUE(service->pending.empty());
}

}  // namespace
