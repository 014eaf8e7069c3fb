/*
 * Checks the 12-byte timestamp made from a local time. The time itself names no zone, so a test
 * first selects one with UseZone and then converts; the offset in the result has to come from the
 * two together. One test reads type and zone back over many zones and dates, the others compare
 * raw bytes.
 */
#include <gtest/gtest.h>

#include "support/TimeZoneTest.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "udf/descriptors/ReferenceDescriptorChecksums.h"
#include "udf/descriptors/UdfTimestamp.h"

namespace {

using UdfTimestampInZone = TimeZoneTest;

// Takes the year and month as people write them: 2021 and 3 become 121 and 2, since std::tm counts
// from 1900 and from 0. daylightSaving is 1 for summer time, 0 for standard time and negative to
// let the library find out.
std::tm LocalTm(int year, int month, int day, int hour, int minute, int second, int daylightSaving) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  time.tm_isdst = daylightSaving;
  return time;
}

// ECMA-167 1/7.3.1: type in bits 12-15, the zone a signed 12-bit minute count in bits 0-11.
int TimestampType(const unsigned char* field) { return Le16(field) >> 12; }
int TimestampZone(const unsigned char* field) {
  const int zone = Le16(field) & 0x0FFF;
  // Extends the sign of the 12-bit value: 0xF2E is 3886, less 4096 gives -210.
  return zone >= 0x800 ? zone - 0x1000 : zone;
}

TEST_F(UdfTimestampInZone, CarriesTheOffsetOfTheInstantItRecords) {
  struct Case {
    const char* zone;
    std::tm time;
    int offsetMinutes;
  } cases[] = {
      {"UTC", LocalTm(2021, 3, 28, 1, 0, 0, 0), 0},
      {"Asia/Kolkata", LocalTm(2021, 1, 15, 17, 30, 0, 0), 330},
      {"America/St_Johns", LocalTm(2021, 1, 15, 8, 30, 0, 0), -210},
      {"America/St_Johns", LocalTm(2021, 7, 15, 9, 30, 0, 1), -150},
      // Winter and summer of one zone, whatever the season of the run.
      {"Europe/Berlin", LocalTm(2014, 1, 28, 12, 34, 56, 0), 60},
      {"Europe/Berlin", LocalTm(2014, 9, 28, 12, 34, 56, 1), 120},
      {"Europe/Berlin", LocalTm(2014, 9, 28, 12, 34, 56, -1), 120},
      // Both readings of the hour that the autumn change repeats.
      {"Europe/Berlin", LocalTm(2021, 10, 31, 2, 30, 0, 1), 120},
      {"Europe/Berlin", LocalTm(2021, 10, 31, 2, 30, 0, 0), 60},
      {"Pacific/Chatham", LocalTm(2021, 1, 15, 12, 0, 0, 1), 825},
      {"America/Los_Angeles", LocalTm(2021, 1, 15, 12, 0, 0, 0), -480},
      // Before 1970 the offset cannot be told: "no time zone specified".
      {"Asia/Kolkata", LocalTm(1960, 5, 1, 10, 0, 0, 0), -2047},
  };
  // The two readings of the repeated hour in Berlin differ by tm_isdst alone, so the conversion
  // must respect that flag. The 825 of Chatham is 12 hours 45 minutes plus the hour of summer
  // time.
  for (const Case& c : cases) {
    UseZone(c.zone);
    std::array<unsigned char, 12> field;
    // A field left unwritten would read back as type 14, not 1.
    field.fill(0xEE);
    udf::MakeUdfTimestamp(field.data(), c.time);
    EXPECT_EQ(TimestampType(field.data()), 1) << c.zone;
    EXPECT_EQ(TimestampZone(field.data()), c.offsetMinutes) << c.zone << " " << c.time.tm_mon + 1;
  }
}

TEST_F(UdfTimestampInZone, WritesTheLocalDateAndTimeAtTheirOffsets) {
  UseZone("Asia/Kolkata");
  const udf::TimestampRecord record = udf::MakeUdfTimestamp(LocalTm(2014, 9, 28, 12, 34, 56, 0));
  std::array<unsigned char, 12> bytes;
  std::memcpy(bytes.data(), &record, bytes.size());
  // 330 minutes: 0x14A; type 1 local time.
  const std::array<unsigned char, 12> expected = {0x4A, 0x11, 0xDE, 0x07, 9, 28, 12, 34, 56, 0, 0, 0};
  // Both 16-bit fields stand low byte first: 0x114A for type and zone, 0x07DE for 2014.
  EXPECT_EQ(bytes, expected);
}

TEST_F(UdfTimestampInZone, AZoneWestOfUtcKeepsItsSign) {
  UseZone("America/St_Johns");
  std::array<unsigned char, 12> field{};
  udf::MakeUdfTimestamp(field.data(), LocalTm(2021, 1, 15, 8, 30, 0, 0));
  // -210 as 12 bits is 0xF2E.
  EXPECT_EQ(field[0], 0x2E);
  // The upper four bits are type 1, the lower four the top of the zone, 0xF.
  EXPECT_EQ(field[1], 0x1F);
}

}  // namespace
