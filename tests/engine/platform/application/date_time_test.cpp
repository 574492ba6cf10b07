/*
 * Checks how DateTime turns calendar fields into ticks, converts between local time and UTC,
 * writes patterns and reads them back. A value carries ticks and a kind, and the kind decides
 * which way a conversion shifts it and what the K pattern writes. Local results depend on the
 * system's zone, so those tests create a FixedZone first and convert while it is in scope. The
 * expected values cover clock changes and both ends of the range, where conversions stop but plain
 * tick arithmetic throws.
 */
#include "engine/platform/application/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "support/fixed_zone.h"

namespace engine {
namespace {

using testing_support::FixedZone;
constexpr const char* kThreeAhead = testing_support::kThreeHoursAhead;

TEST(DateTime, CalendarFieldsAndTicks) {
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
  // A tick is 100 ns, so a millisecond has 10,000 of them and the last one of the range begins
  // 9,999 ticks before the maximum.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::kMaxTicks - 9'999);
  const DateTime leap(2024, 2, 29, 13, 14, 15, 678);
  EXPECT_EQ(leap.Year(), 2024);
  EXPECT_EQ(leap.Month(), 2);
  EXPECT_EQ(leap.Day(), 29);
  EXPECT_EQ(leap.Hour(), 13);
  EXPECT_EQ(leap.Minute(), 14);
  EXPECT_EQ(leap.Second(), 15);
  EXPECT_EQ(leap.Millisecond(), 678);
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
}

TEST(DateTime, ConvertsThroughTheSystemZone) {
  FixedZone zone(kThreeAhead);
  const DateTime utc(2021, 3, 4, 5, 6, 7, 0, DateTimeKind::Utc);
  const DateTime local = utc.ToLocalTime();
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.Hour(), 8);
  EXPECT_EQ(local.ToUniversalTime().Ticks(), utc.Ticks());
  // Unspecified counts as local when going to UTC and as UTC when going to local.
  const DateTime plain(2021, 3, 4, 5, 6, 7);
  // With a zone three hours ahead, the same 05:06 becomes 02:06 when read as local and 08:06 when
  // read as UTC.
  EXPECT_EQ(plain.ToUniversalTime().Hour(), 2);
  EXPECT_EQ(plain.ToLocalTime().Hour(), 8);
  // Results stop at the ends of the range.
  EXPECT_EQ(DateTime::MaxValue().ToLocalTime().Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(DateTime::MinValue().ToUniversalTime().Ticks(), 0);
}

TEST(DateTime, HonoursDaylightSavingOfTheZone) {
  // In such a rule the offset counts westwards, so -1 means one hour ahead of UTC. Noon is
  // therefore 11:00 UTC in January and 10:00 UTC in July.
  FixedZone zone("CET-1CEST,M3.5.0,M10.5.0/3");  // Central Europe with summer time
  EXPECT_EQ(DateTime(2021, 1, 10, 12, 0, 0, 0, DateTimeKind::Local).ToUniversalTime().Hour(), 11);
  EXPECT_EQ(DateTime(2021, 7, 10, 12, 0, 0, 0, DateTimeKind::Local).ToUniversalTime().Hour(), 10);
}

// Readings that occur twice take the later, standard-time offset and readings inside a gap the
// offset before the change, east and west of UTC alike.
TEST(DateTime, DaylightSavingChangesReadTheSameEastAndWest) {
  struct Case {
    const char* zone;
    DateTime local;
    const char* utc;     // the instant the reading stands for
    const char* offset;  // the offset it is written with
  };
  // In New York 01:30 on 7 November happens at 05:30Z and again at 06:30Z, and the second is
  // expected. On 14 March 02:30 does not exist; with the earlier offset of -05:00 it becomes
  // 07:30Z, which is later than the 07:00Z of 03:00.
  const Case cases[] = {
      {testing_support::kNewYork, DateTime(2021, 11, 7, 1, 30, 0, 0, DateTimeKind::Local),
       "2021-11-07T06:30Z", "-05:00"},
      {testing_support::kNewYork, DateTime(2021, 11, 7, 0, 59, 0, 0, DateTimeKind::Local),
       "2021-11-07T04:59Z", "-04:00"},
      {testing_support::kNewYork, DateTime(2021, 11, 7, 2, 0, 0, 0, DateTimeKind::Local), "2021-11-07T07:00Z",
       "-05:00"},
      {testing_support::kNewYork, DateTime(2021, 3, 14, 2, 30, 0, 0, DateTimeKind::Local),
       "2021-03-14T07:30Z", "-05:00"},
      {testing_support::kNewYork, DateTime(2021, 3, 14, 3, 0, 0, 0, DateTimeKind::Local), "2021-03-14T07:00Z",
       "-04:00"},
      {testing_support::kNewYork, DateTime(2021, 7, 1, 12, 0, 0, 0, DateTimeKind::Local), "2021-07-01T16:00Z",
       "-04:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", DateTime(2021, 10, 31, 2, 30, 0, 0, DateTimeKind::Local),
       "2021-10-31T01:30Z", "+01:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", DateTime(2021, 3, 28, 2, 30, 0, 0, DateTimeKind::Local),
       "2021-03-28T01:30Z", "+01:00"},
  };
  for (const Case& c : cases) {
    // Set anew for each case and before the first conversion. The table can be built without a
    // zone because its entries hold only a reading and a kind.
    FixedZone zone(c.zone);
    const std::string reading = c.local.Format("yyyy-MM-dd HH:mm");
    EXPECT_EQ(c.local.ToUniversalTime().Format("yyyy-MM-dd'T'HH:mmK"), c.utc) << c.zone << " " << reading;
    EXPECT_EQ(c.local.Format("K"), c.offset) << c.zone << " " << reading;
  }
}

// A local reading within its offset of either end of the range: the conversion to UTC stops at the
// end, but the reading is still written with its zone's offset.
TEST(DateTime, ReadingsNearTheEndsOfTheRangeKeepTheirOffset) {
  {
    FixedZone zone(kThreeAhead);
    const DateTime early(1, 1, 1, 1, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(early.Format("yyyy-MM-dd'T'HH:mm:ssK"), "0001-01-01T01:00:00+03:00");
    // Three hours before 01:00 on the first day would lie below tick 0. The offset above therefore
    // cannot be taken from the difference between the two readings, which is only one hour here.
    EXPECT_EQ(early.ToUniversalTime().Ticks(), 0);
  }
  {
    FixedZone zone(testing_support::kNewYork);
    const DateTime late(9999, 12, 31, 22, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(late.Format("yyyy-MM-dd'T'HH:mm:ssK"), "9999-12-31T22:00:00-05:00");
    // Five hours after 22:00 would fall into the year 10000, so the result stops at the last tick.
    EXPECT_EQ(late.ToUniversalTime().Ticks(), DateTime::kMaxTicks);
  }
}

TEST(DateTime, FormatsPatterns) {
  FixedZone zone(kThreeAhead);
  // 890 ms and 1,234 ticks make 0.8901234 s, which fills the seven f digits; with three the rest
  // is cut off.
  const DateTime utc = DateTime(2021, 3, 4, 5, 6, 7, 890, DateTimeKind::Utc).AddTicks(1234);
  EXPECT_EQ(utc.Format("yyyy-MM-dd'T'HH:mm:ssK"), "2021-03-04T05:06:07Z");
  EXPECT_EQ(utc.Format("ss.fffffff|ss.fff|\\f"), "07.8901234|07.890|f");
  EXPECT_EQ(utc.ToLocalTime().Format("HH:mmK"), "08:06+03:00");
  // A value of unspecified kind has no offset to show, so K writes nothing.
  EXPECT_EQ(DateTime(2021, 3, 4).Format("dd/MM/yyyyK"), "04/03/2021");
  EXPECT_EQ(DateTime(12, 1, 2).Format("yyyy"), "0012");
  {
    FixedZone west("<-0330>3:30");  // three and a half hours behind
    EXPECT_EQ(DateTime(2021, 1, 4, 12, 0, 0, 0, DateTimeKind::Utc).ToLocalTime().Format("K"), "-03:30");
  }
  // The twelve-hour field and an unclosed quote are refused with an exception instead of being
  // copied to the output.
  EXPECT_THROW(utc.Format("hh:mm"), std::invalid_argument);
  EXPECT_THROW(utc.Format("'open"), std::invalid_argument);
}

TEST(DateTime, ParsesExactlyAndAdjustsToUniversal) {
  FixedZone zone(kThreeAhead);
  // The patterns differ only in the fraction, so text with and without milliseconds is accepted by
  // the same call.
  const std::string_view with_zone[] = {"yyyy-MM-dd'T'HH:mm:ss.fffK", "yyyy-MM-dd'T'HH:mm:ssK"};
  const auto offset =
      DateTime::ParseExact("2021-03-04T08:06:07+03:00", with_zone, DateTimeStyles::AdjustToUniversal);
  ASSERT_TRUE(offset);
  EXPECT_EQ(offset->Kind(), DateTimeKind::Utc);
  EXPECT_EQ(offset->Hour(), 5);
  // Without a style, text that names a zone is converted to local time: 05:06Z becomes 08:06 with
  // the kind Local.
  const auto fraction = DateTime::ParseExact("2021-03-04T05:06:07.250Z", with_zone);
  ASSERT_TRUE(fraction);
  EXPECT_EQ(fraction->Kind(), DateTimeKind::Local);
  EXPECT_EQ(fraction->Hour(), 8);
  EXPECT_EQ(fraction->TicksOfSecond(), 2'500'000);
  // K also accepts a missing zone. The reading is then kept unshifted and its kind stays
  // Unspecified.
  const auto bare = DateTime::ParseExact("2021-03-04T05:06:07", with_zone);
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->Kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(bare->Hour(), 5);

  // Each text breaks one rule: two fraction digits instead of three, a one-digit month, a day
  // missing from 2021, hour 24, second 60, an offset without a colon, an offset that is too large,
  // a trailing space and year 0. Parsing reports these as an empty result, not an exception.
  for (const char* bad : {"2021-03-04T05:06:07.25Z", "2021-3-04T05:06:07Z", "2021-02-29T05:06:07Z",
                          "2021-03-04T24:00:00Z", "2021-03-04T05:06:60Z", "2021-03-04T05:06:07+0300",
                          "2021-03-04T05:06:07+15:00", "2021-03-04T05:06:07Z ", "0000-01-01T00:00:00Z"}) {
    EXPECT_FALSE(DateTime::ParseExact(bad, with_zone)) << bad;
  }
}

}  // namespace
}  // namespace engine
