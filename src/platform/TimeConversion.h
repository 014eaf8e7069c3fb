#pragma once
// Time values as the platform the generator was first written for hands them over: file times
// (100-ns ticks since 1601-01-01 UTC, in two 32-bit halves), broken-down system times, and the
// run-time library's 64-bit time value (seconds since 1970-01-01 UTC) with its calendar calls.
// That library converts only values from 1970-01-01 00:00:00 to 3000-12-31 23:59:59 UTC and
// answers -1 for a time it cannot give; callers rely on both, so the calls here keep them.
#include <cstdint>
#include <ctime>
#include <optional>

namespace platform {

struct FILETIME {
  uint32_t dwLowDateTime;
  uint32_t dwHighDateTime;
};

struct SYSTEMTIME {
  uint16_t wYear;
  uint16_t wMonth;
  uint16_t wDayOfWeek;
  uint16_t wDay;
  uint16_t wHour;
  uint16_t wMinute;
  uint16_t wSecond;
  uint16_t wMilliseconds;
};

constexpr int64_t kMaxTime64 = 32535215999;  // 3000-12-31 23:59:59 UTC
constexpr int64_t kInvalidTime64 = -1;
constexpr uint64_t kFileTimeTicksPerSecond = 10'000'000;
constexpr uint64_t kFileTimeTicksAt1970 = 116'444'736'000'000'000;

constexpr uint64_t FileTimeTicks(const FILETIME& fileTime) {
  return (static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
}

constexpr FILETIME FileTimeFromTicks(uint64_t ticks) {
  return {static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)};
}

// Now, as a 64-bit time value.
int64_t Time64();

// The broken-down local (or UTC) time of a value; false when the value is out of range.
bool LocalTime64(int64_t value, std::tm& local);
bool GmTime64(int64_t value, std::tm& utc);

// The value of a broken-down local time. Fields out of their usual ranges are carried over as
// the C library does; tm_isdst 1 or 0 says whether the time is daylight-saving time, -1 leaves
// it to the zone's rules. kInvalidTime64 when the result is out of range.
int64_t MkTime64(const std::tm& local);

// The offset of local time from UTC in force at that instant, in minutes east of UTC (seconds
// of an old local mean time are dropped toward zero). Empty when the value is out of range.
std::optional<int32_t> UtcOffsetMinutes(int64_t value);

// File times and time values differ only in epoch and unit, so both conversions are
// arithmetic; sub-second ticks are dropped. kInvalidTime64, or empty, outside the range.
int64_t FileTimeToTime64(const FILETIME& fileTime);
std::optional<FILETIME> Time64ToFileTime(int64_t value);

}  // namespace platform
