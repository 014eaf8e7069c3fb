#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>
#include <ctime>

namespace udf {

// ECMA-167 1/7.3 (timestamp).
struct TimestampRecord {
  boost::endian::little_uint16_t typeAndTimezone;  // 1/7.3.1
  boost::endian::little_int16_t year;              // 1/7.3.2
  uint8_t month;                                   // 1/7.3.3
  uint8_t day;                                     // 1/7.3.4
  uint8_t hour;                                    // 1/7.3.5
  uint8_t minute;                                  // 1/7.3.6
  uint8_t second;                                  // 1/7.3.7
  uint8_t centiseconds;                            // 1/7.3.8
  uint8_t hundredsOfMicroseconds;                  // 1/7.3.9
  uint8_t microseconds;                            // 1/7.3.10
};

static_assert(sizeof(TimestampRecord) == 12);
static_assert(offsetof(TimestampRecord, year) == 2);
static_assert(offsetof(TimestampRecord, month) == 4);
static_assert(offsetof(TimestampRecord, second) == 8);
static_assert(offsetof(TimestampRecord, microseconds) == 11);

// 1/7.3.1: the time zone field's value when the offset from UTC is not known.
inline constexpr int16_t kUnknownTimezone = -2047;

// A local broken-down time (tm_isdst as the local time record has it) as a timestamp of type 1,
// local time. The zone field holds the minutes by which local time was ahead of UTC at the
// instant the timestamp records, so that half-hour zones and a summer time other than the
// current one come out right; kUnknownTimezone when that instant has no known offset.
TimestampRecord MakeUdfTimestamp(const std::tm& time);
// The same for a local time whose offset from UTC, in minutes, is already known (a local time
// record from the system has it), which spares converting the time back to find it.
TimestampRecord MakeUdfTimestamp(const std::tm& time, int32_t utcOffsetMinutes);
// The same into a 12-byte field.
void MakeUdfTimestamp(unsigned char* field, const std::tm& time);

}  // namespace udf
