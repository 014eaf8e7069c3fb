/*
 * Builds 12-byte timestamps from local broken-down time. The overloads without an offset look it
 * up for that very instant and end in the one that fills the record.
 */
#include "udf/descriptors/UdfTimestamp.h"

#include <cstring>

#include "portable/CPortableTime.h"

namespace udf {

namespace {

constexpr uint16_t kTypeLocalTime = 1 << 12;
// Keeps the low 12 bits of the two's complement offset: -300 becomes 0xED4, and with the type bit
// the field holds 0x1ED4.
constexpr uint16_t kTimezoneMask = 0x0FFF;

int32_t UtcOffsetMinutesAt(const std::tm& time) {
  const CPortableTime instant(time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour,
                              time.tm_min, time.tm_sec, time.tm_isdst);
  return instant.GetUtcOffsetMinutes().value_or(kUnknownTimezone);
}

}  // namespace

TimestampRecord MakeUdfTimestamp(const std::tm& time) { return MakeUdfTimestamp(time, UtcOffsetMinutesAt(time)); }

TimestampRecord MakeUdfTimestamp(const std::tm& time, int32_t utcOffsetMinutes) {
  // The fields below one second have no source in std::tm and stay zero.
  TimestampRecord record{};
  // The zone is a signed 12-bit minute count.
  record.typeAndTimezone = static_cast<uint16_t>(kTypeLocalTime | (utcOffsetMinutes & kTimezoneMask));
  record.year = static_cast<int16_t>(time.tm_year + 1900);
  // std::tm counts months from 0 and years from 1900.
  record.month = static_cast<uint8_t>(time.tm_mon + 1);
  record.day = static_cast<uint8_t>(time.tm_mday);
  record.hour = static_cast<uint8_t>(time.tm_hour);
  record.minute = static_cast<uint8_t>(time.tm_min);
  record.second = static_cast<uint8_t>(time.tm_sec);
  return record;
}

void MakeUdfTimestamp(unsigned char* field, const std::tm& time) {
  const TimestampRecord record = MakeUdfTimestamp(time);
  // Copying bytewise lets the field sit at any alignment.
  std::memcpy(field, &record, sizeof record);
}

}  // namespace udf
