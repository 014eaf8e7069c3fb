/*
 * Checks conversions between an instant in UTC seconds and local readings, C library records,
 * system times and file times. One table of zones and instants is run in both directions: first
 * from instant to readings, then from readings back to the instant. Tests on the fixture call
 * UseZone before they build a time, because local readings depend on the zone in force; the plain
 * tests at the end use only UTC values and need none. Instants from 0 to kLastTime are valid, and
 * -1 stands for a failed conversion.
 */
#include <gtest/gtest.h>

#include "support/TimeZoneTest.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "portable/CPortableTime.h"

namespace {

using platform::FILETIME;
using platform::SYSTEMTIME;

constexpr int64_t kLastTime = 32535215999;  // 3000-12-31 23:59:59 UTC
// File times count 100-nanosecond ticks from 1601, so this is tick zero of the 1970 epoch and one
// second is 10000000 ticks. Instant 1616893200 becomes 116444736000000000 + 16168932000000000 =
// 132613668000000000, as in the first zone row.
constexpr uint64_t kTicksAt1970 = 116444736000000000;

// The high half is widened to 64 bits before the shift; shifting a 32-bit value by 32 would be
// undefined.
uint64_t Ticks(const FILETIME& fileTime) {
  return (uint64_t{fileTime.dwHighDateTime} << 32) | fileTime.dwLowDateTime;
}

FILETIME FileTimeOf(uint64_t ticks) {
  return {static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)};
}

using CPortableTimeInZone = TimeZoneTest;

// One instant with the local reading and file time it must give. Months count from 1, weekdays
// from 0 for Sunday, and offsetMinutes is positive east of UTC and already includes summer time.
struct ZoneCase {
  const char* zone;
  int64_t utc;
  int year, month, day, hour, minute, second, dayOfWeek, daylightSaving;
  int32_t offsetMinutes;
  uint64_t fileTimeTicks;
};

// Local readings taken from the zone database with date(1).
const ZoneCase kZoneCases[] = {
    {"UTC", 1616893200, 2021, 3, 28, 1, 0, 0, 0, 0, 0, 132613668000000000},
    // The spring change: the last second of standard time and the first of summer time.
    {"Europe/Berlin", 1616893199, 2021, 3, 28, 1, 59, 59, 0, 0, 60, 132613667990000000},
    {"Europe/Berlin", 1616893200, 2021, 3, 28, 3, 0, 0, 0, 1, 120, 132613668000000000},
    // The autumn change: 02:00-02:59 local time occurs twice.
    {"Europe/Berlin", 1635641999, 2021, 10, 31, 2, 59, 59, 0, 1, 120, 132801155990000000},
    {"Europe/Berlin", 1635642000, 2021, 10, 31, 2, 0, 0, 0, 0, 60, 132801156000000000},
    {"Asia/Kolkata", 1610712000, 2021, 1, 15, 17, 30, 0, 5, 0, 330, 132551856000000000},
    {"Asia/Kolkata", 0, 1970, 1, 1, 5, 30, 0, 4, 0, 330, 116444736000000000},
    {"America/St_Johns", 1610712000, 2021, 1, 15, 8, 30, 0, 5, 0, -210, 132551856000000000},
    {"America/St_Johns", 1626350400, 2021, 7, 15, 9, 30, 0, 4, 1, -150, 132708240000000000},
    // West of UTC the local date is still the previous year's last day.
    {"America/St_Johns", 1609466400, 2020, 12, 31, 22, 30, 0, 4, 0, -210, 132539400000000000},
    {"UTC", kLastTime, 3000, 12, 31, 23, 59, 59, 3, 0, 0, 441796895990000000},
};

std::string Describe(const ZoneCase& c) { return std::string(c.zone) + " at " + std::to_string(c.utc); }

TEST_F(CPortableTimeInZone, LocalReadingsFollowTheZoneAtEachInstant) {
  for (const ZoneCase& c : kZoneCases) {
    SCOPED_TRACE(Describe(c));
    UseZone(c.zone);
    const CPortableTime time(c.utc);

    EXPECT_EQ(time.GetYear(), c.year);
    EXPECT_EQ(time.GetMonth(), c.month);
    EXPECT_EQ(time.GetDay(), c.day);
    EXPECT_EQ(time.GetHour(), c.hour);
    EXPECT_EQ(time.GetMinute(), c.minute);
    EXPECT_EQ(time.GetSecond(), c.second);
    EXPECT_EQ(time.GetDayOfWeek(), c.dayOfWeek);
    EXPECT_EQ(time.GetUtcOffsetMinutes(), c.offsetMinutes);

    std::tm local{};
    ASSERT_EQ(time.GetLocalTm(&local), &local);
    // The C record counts years from 1900 and months from 0, whereas SYSTEMTIME below holds the
    // full year and counts months from 1.
    EXPECT_EQ(local.tm_year, c.year - 1900);
    EXPECT_EQ(local.tm_mon, c.month - 1);
    EXPECT_EQ(local.tm_hour, c.hour);
    EXPECT_EQ(local.tm_min, c.minute);
    EXPECT_EQ(local.tm_isdst, c.daylightSaving);

    SYSTEMTIME system{};
    ASSERT_TRUE(time.GetAsSystemTime(system));
    EXPECT_EQ(system.wYear, c.year);
    EXPECT_EQ(system.wMonth, c.month);
    EXPECT_EQ(system.wDayOfWeek, c.dayOfWeek);
    EXPECT_EQ(system.wDay, c.day);
    EXPECT_EQ(system.wHour, c.hour);
    EXPECT_EQ(system.wMinute, c.minute);
    EXPECT_EQ(system.wSecond, c.second);
    EXPECT_EQ(system.wMilliseconds, 0);
  }
}

TEST_F(CPortableTimeInZone, LocalAndFileTimesLeadBackToTheSameInstant) {
  for (const ZoneCase& c : kZoneCases) {
    SCOPED_TRACE(Describe(c));
    UseZone(c.zone);

    // The daylight flag is what makes this reversible. In the Berlin autumn rows, 02:59:59 with
    // flag 1 is 1635641999, and 02:00:00 with flag 0 is the next second, although its clock
    // reading is earlier.
    EXPECT_EQ(CPortableTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.daylightSaving).GetTime(),
              c.utc);
    // The weekday is given as 0 although it is wrong for several rows, and the milliseconds as
    // 999: neither may change the resulting second.
    const SYSTEMTIME system{static_cast<uint16_t>(c.year), static_cast<uint16_t>(c.month), 0,
                            static_cast<uint16_t>(c.day),  static_cast<uint16_t>(c.hour),
                            static_cast<uint16_t>(c.minute), static_cast<uint16_t>(c.second), 999};
    EXPECT_EQ(CPortableTime(system, c.daylightSaving).GetTime(), c.utc);

    CPortableTime time(c.utc);
    const FILETIME* fileTime = time.GetAsFileTime();
    ASSERT_NE(fileTime, nullptr);
    EXPECT_EQ(Ticks(*fileTime), c.fileTimeTicks);
    // A file time is UTC whatever the flag says and whatever today's offset is.
    for (int daylightSaving : {-1, 0, 1})
      EXPECT_EQ(CPortableTime(*fileTime, daylightSaving).GetTime(), c.utc) << daylightSaving;
  }
}

// 02:30 happens first at UTC+2 and again at UTC+1, so the two answers lie exactly 3600 seconds
// apart.
TEST_F(CPortableTimeInZone, DaylightFlagPicksAReadingOfTheRepeatedHour) {
  UseZone("Europe/Berlin");
  EXPECT_EQ(CPortableTime(2021, 10, 31, 2, 30, 0, 1).GetTime(), 1635640200);  // 00:30Z
  EXPECT_EQ(CPortableTime(2021, 10, 31, 2, 30, 0, 0).GetTime(), 1635643800);  // 01:30Z
}

// The limits apply to the instant, not to the local date. In Kolkata, 05:30:00 on 1 January 1970
// is instant 0 and valid, while 05:29:59 on the same day lies before the epoch and gives -1.
TEST_F(CPortableTimeInZone, LocalTimesOutsideTheRangeGiveMinusOne) {
  struct Case {
    const char* zone;
    int year, month, day, hour, minute, second, daylightSaving;
    int64_t expected;
  };
  const Case cases[] = {
      {"Europe/Berlin", 2000, 1, 1, 0, 0, 0, 0, 946681200},
      {"UTC", 1970, 1, 1, 0, 0, 0, 0, 0},
      // The C library's own answer for this second is -1 too, and must not pass for a time.
      {"UTC", 1969, 12, 31, 23, 59, 59, 0, -1},
      {"Asia/Kolkata", 1970, 1, 1, 5, 30, 0, 0, 0},
      {"Asia/Kolkata", 1970, 1, 1, 5, 29, 59, 0, -1},
      {"UTC", 3000, 12, 31, 23, 59, 59, 0, kLastTime},
      {"UTC", 3001, 1, 1, 0, 0, 0, 0, -1},
      {"America/St_Johns", 1601, 1, 1, 0, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.year));
    UseZone(c.zone);
    EXPECT_EQ(CPortableTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.daylightSaving).GetTime(),
              c.expected);
  }
}

TEST_F(CPortableTimeInZone, ValuesOutsideTheRangeFailEveryConversion) {
  // A zone east of UTC makes this stricter: instant -1 would read 1970-01-01 05:29:59 here, so a
  // check of the local year alone would let it through.
  UseZone("Asia/Kolkata");
  for (int64_t value : {int64_t{-1}, int64_t{-86400}, kLastTime + 1, std::numeric_limits<int64_t>::min(),
                        std::numeric_limits<int64_t>::max()}) {
    SCOPED_TRACE(value);
    CPortableTime time(value);
    // The readings have fixed fallbacks: the year answers 2000 and the others 0. Month 0 and day 0
    // cannot occur in a real date, so they tell a failure apart from a valid time.
    EXPECT_EQ(time.GetYear(), 2000);
    EXPECT_EQ(time.GetMonth(), 0);
    EXPECT_EQ(time.GetDay(), 0);
    EXPECT_EQ(time.GetHour(), 0);
    EXPECT_EQ(time.GetMinute(), 0);
    EXPECT_EQ(time.GetSecond(), 0);
    EXPECT_EQ(time.GetDayOfWeek(), 0);
    std::tm record{};
    EXPECT_EQ(time.GetLocalTm(), nullptr);
    EXPECT_EQ(time.GetLocalTm(&record), nullptr);
    EXPECT_EQ(time.GetGmtTm(&record), nullptr);
    EXPECT_EQ(time.GetUtcOffsetMinutes(), std::nullopt);
    SYSTEMTIME system{};
    EXPECT_FALSE(time.GetAsSystemTime(system));
    EXPECT_EQ(time.GetAsFileTime(), nullptr);
  }
}

TEST_F(CPortableTimeInZone, UtcReadingIgnoresTheZone) {
  UseZone("Asia/Kolkata");
  std::tm utc{};
  ASSERT_EQ(CPortableTime(1610712000).GetGmtTm(&utc), &utc);
  // 2021 - 1900 = 121. Month and day of the year count from 0, so 15 January has tm_yday 14. Noon
  // here would be 17:30 if the zone were applied.
  EXPECT_EQ(utc.tm_year, 121);
  EXPECT_EQ(utc.tm_mon, 0);
  EXPECT_EQ(utc.tm_mday, 15);
  EXPECT_EQ(utc.tm_hour, 12);
  EXPECT_EQ(utc.tm_min, 0);
  EXPECT_EQ(utc.tm_wday, 5);
  EXPECT_EQ(utc.tm_yday, 14);
  EXPECT_EQ(utc.tm_isdst, 0);
}

// Calls without a record return a pointer to storage they share, so a caller must copy the result
// before the next such call. Here the second call turns the first result into 2 January.
TEST_F(CPortableTimeInZone, WithoutARecordTheNextCallOverwritesTheSharedOne) {
  UseZone("UTC");
  std::tm* first = CPortableTime(0).GetLocalTm();
  std::tm* second = CPortableTime(86400).GetLocalTm();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->tm_mday, 2);
  // Local and UTC readings must not share storage, although the C library allows localtime and
  // gmtime to use one buffer.
  EXPECT_NE(CPortableTime(0).GetGmtTm(), first);
}

TEST_F(CPortableTimeInZone, ZoneHoursAreTheCurrentOffsetTruncatedTowardZero) {
  struct Case {
    const char* zone;
    int32_t hours;
    int32_t minutes;
  };
  // The offsets stay the same all year, so the expected values hold on whatever day the test runs.
  // POSIX zone strings count west as positive: <-0330>3:30 means UTC-3:30, which is -210 minutes
  // and truncates to -3 hours, not -4.
  const Case cases[] = {
      {"UTC", 0, 0},
      {"Asia/Kolkata", 5, 330},
      {"<-0330>3:30", -3, -210},
      // Summer time all year round, one hour ahead of a standard offset of +1.
      {"<+01>-1<+02>,0/0,J365/25", 2, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    UseZone(c.zone);
    EXPECT_EQ(GetLocalTimeZoneHours(), c.hours);
    EXPECT_EQ(CPortableTime::GetCurrentTime().GetUtcOffsetMinutes(), c.minutes);
  }
}

TEST(CPortableTime, FileTimesOutsideTheRangeGiveMinusOne) {
  struct Case {
    uint64_t ticks;
    int64_t expected;
  };
  // The rows sit on both sides of each limit: one tick before 1970 fails, and the last tick of the
  // year 3000 still belongs to kLastTime while the next one fails. The largest value must fail as
  // well instead of turning negative or wrapping into the range.
  const Case cases[] = {
      {0, -1},
      {kTicksAt1970 - 1, -1},
      {kTicksAt1970, 0},
      {kTicksAt1970 + 9999999, 0},  // sub-seconds are dropped, not rounded
      {441796895999999999, kLastTime},
      {441796896000000000, -1},
      {std::numeric_limits<uint64_t>::max(), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    CPortableTime time;
    time.AssignFileTime(FileTimeOf(c.ticks));
    EXPECT_EQ(time.GetTime(), c.expected);
  }
}

TEST(CPortableTime, CurrentTimeIsTheClock) {
  // The clock is read before and after, so a second that passes during the test does no harm.
  const int64_t before = std::time(nullptr);
  const int64_t now = CPortableTime::GetCurrentTime().GetTime();
  EXPECT_LE(before, now);
  EXPECT_LE(now, std::time(nullptr));
}

// Spans are plain signed seconds: 1635642000 - 1616893199 = 18748801, and swapping the operands
// only flips the sign.
TEST(CPortableTime, DifferenceIsASpanThatLeadsBack) {
  const CPortableTime earlier(1616893199);
  const CPortableTime later(1635642000);
  const CPortableTimeSpan span = later - earlier;
  EXPECT_EQ(span.GetTimeSpan(), 18748801);
  EXPECT_EQ((earlier - later).GetTimeSpan(), -18748801);
  EXPECT_EQ(earlier + span, later);
  EXPECT_EQ(later - span, earlier);
  EXPECT_TRUE((earlier + CPortableTimeSpan(-1)).IsEqualTo(1616893198));

  // The equal case matters for <= and !=: a time is not later than itself, and a copy does not
  // differ from its source.
  EXPECT_TRUE(earlier < later && later > earlier && earlier <= later && earlier <= earlier);
  EXPECT_FALSE(later < earlier || earlier > later || later <= earlier || earlier != CPortableTime(earlier));
}

}  // namespace
