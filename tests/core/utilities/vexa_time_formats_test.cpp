/*
 * Converts times between DateTime, RFC 3339 text and Unix seconds, and measures named timers. The
 * conversion tests run in a fixed zone three hours ahead of UTC, so local and UTC readings always
 * differ and a mixed-up kind shows as a three-hour error. Parsing gives local time, while Unix
 * seconds convert to UTC. The timer test uses the real clock and a static timer table, so it
 * checks bounds instead of exact times.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "core/utilities/vexa_rfc3339_time.h"
#include "core/utilities/vexa_time.h"
#include "core/utilities/vexa_unix_time.h"
#include "support/fixed_zone.h"

namespace VX {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Three hours ahead of UTC (Etc/GMT-3) for the length of a test; a POSIX rule needs no zone files.
class ThreeHoursAhead : public ::testing::Test {
 private:
  // As a member it is set up before the test body and undone after it, even when an assertion ends
  // the test early.
  testing_support::FixedZone zone_{testing_support::kThreeHoursAhead};
};

// The kind picks the suffix: Z for UTC, the zone offset for local, nothing for unspecified.
// Milliseconds are dropped, so 7.890 s is written as 07.
TEST_F(ThreeHoursAhead, WritesRfc3339ByKind) {
  const DateTime utc(2021, 3, 4, 5, 6, 7, 890, DateTimeKind::Utc);
  EXPECT_EQ(VexaRfc3339Time::ToRfc3339(utc), "2021-03-04T05:06:07Z");
  EXPECT_EQ(VexaRfc3339Time::ToRfc3339(utc.ToLocalTime()), "2021-03-04T08:06:07+03:00");
  EXPECT_EQ(VexaRfc3339Time::ToRfc3339(DateTime(2021, 3, 4, 5, 6, 7, 890)), "2021-03-04T05:06:07");
  EXPECT_EQ(VexaRfc3339Time::ToRfc3339(DateTime::MinValue()), "0001-01-01T00:00:00Z");
  // Zero ticks is written with Z even when marked local, unlike other local readings.
  EXPECT_EQ(VexaRfc3339Time::ToRfc3339(DateTime(0, DateTimeKind::Local)), "0001-01-01T00:00:00Z");
}

TEST_F(ThreeHoursAhead, WritesReadingsNearTheStartOfTheRangeWithTheirOwnOffset) {
  // One o'clock here is 22:00 UTC on the day before the range begins, so the UTC value cannot be
  // represented. The offset must still come out as +03:00.
  EXPECT_EQ(VexaRfc3339Time::ToRfc3339(DateTime(1, 1, 1, 1, 0, 0, 0, DateTimeKind::Local)),
            "0001-01-01T01:00:00+03:00");
  EXPECT_EQ(VexaRfc3339Time::ToRfc3339(DateTime(1, 1, 1, 3, 0, 0, 0, DateTimeKind::Local)),
            "0001-01-01T03:00:00+03:00");
}

TEST_F(ThreeHoursAhead, ParsesEveryAcceptedFormToLocalTime) {
  // 05:06:07 UTC plus three hours. Text without a zone is read as UTC, and 04:06:07-01:00 is the
  // same instant because 4 + 1 = 5.
  const DateTime expected = DateTime(2021, 3, 4, 8, 6, 7, 0, DateTimeKind::Local);
  for (const char* text :
       {"2021-03-04T05:06:07Z", "2021-03-04 05:06:07Z", "2021-03-04T05:06:07", "2021-03-04T08:06:07+03:00",
        "2021-03-04T04:06:07-01:00", "2021-03-04T05:06:07.0Z", "2021-03-04T05:06:07.000000Z"}) {
    DateTime result;
    ASSERT_TRUE(VexaRfc3339Time::TryParseRfc3339(text, result)) << text;
    EXPECT_EQ(result.Kind(), DateTimeKind::Local) << text;
    EXPECT_EQ(result.Ticks(), expected.Ticks()) << text;
  }
  DateTime fraction;
  // Seven fraction digits are the finest accepted. A tick is 100 ns, so .1234567 s adds 1,234,567
  // ticks.
  ASSERT_TRUE(VexaRfc3339Time::TryParseRfc3339("2021-03-04T05:06:07.1234567Z", fraction));
  EXPECT_EQ(fraction.Ticks(), expected.Ticks() + 1'234'567);
}

TEST_F(ThreeHoursAhead, FailedParsesGiveTheCurrentLocalTime) {
  for (const char* text : {"", "2021-03-04", "2021-03-04T05:06Z", "2021-03-04T05:06:07.12345678Z",
                           "2021-03-04t05:06:07z", "yesterday"}) {
    // Preset to an old date so that a failed parse has to overwrite it; the two clock readings
    // then bracket the value it wrote.
    DateTime result(2000, 1, 1);
    const DateTime before = DateTime::Now();
    EXPECT_FALSE(VexaRfc3339Time::TryParseRfc3339(text, result)) << text;
    EXPECT_EQ(result.Kind(), DateTimeKind::Local);
    EXPECT_GE(result, before);
    EXPECT_LE(result, DateTime::Now());
  }
}

TEST_F(ThreeHoursAhead, UnixTimeTruncatesAndTakesUnspecifiedAsLocal) {
  EXPECT_EQ(VexaUnixTime::ToDateTime(0), DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(VexaUnixTime::ToDateTime(0).Kind(), DateTimeKind::Utc);
  // One day before the epoch is 31 December 1969, so negative seconds are accepted.
  EXPECT_EQ(VexaUnixTime::ToDateTime(-86400).Day(), 31);
  // This many seconds reaches roughly the year 11,476, past the end of the DateTime range.
  EXPECT_THROW(VexaUnixTime::ToDateTime(300'000'000'000), std::out_of_range);
  EXPECT_EQ(VexaUnixTime::ToUnixTime(DateTime(1970, 1, 1, 0, 0, 1, 900, DateTimeKind::Utc)), 1);
  // The instant is -0.9 s; rounding down would give -1.
  EXPECT_EQ(VexaUnixTime::ToUnixTime(DateTime(1969, 12, 31, 23, 59, 59, 100, DateTimeKind::Utc)),
            0);                                                           // toward zero
  EXPECT_EQ(VexaUnixTime::ToUnixTime(DateTime(1970, 1, 1, 3, 0, 0)), 0);  // unspecified is local
  EXPECT_EQ(VexaUnixTime::ToUnixTime(DateTime(1970, 1, 1, 3, 0, 0, 0, DateTimeKind::Local)), 0);
  EXPECT_EQ(VexaUnixTime::ToUnixTime(VexaUnixTime::ToDateTime(1'614'834'367)), 1'614'834'367);
}

TEST(VexaTime, TimersStartRestartAndCurrentTime) {
  EXPECT_EQ(VexaTime::GetTime("never started"), 0.0f);
  VexaTime::StartTimer("t");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const float first = VexaTime::GetTime("t");
  EXPECT_GE(first, 0.03f);
  VexaTime::StartTimer("t");
  EXPECT_LT(VexaTime::GetTime("t"), first);
  // One entry shows that restarting reuses the name and that asking for an unknown timer adds
  // nothing.
  EXPECT_EQ(VexaTime::Timers.size(), 1u);

  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  // The second may tick over between the two readings, so a difference of one is allowed.
  EXPECT_LE(std::abs(VexaTime::CurrentTimeUtc() - now), 1);
}

}  // namespace
}  // namespace VX
