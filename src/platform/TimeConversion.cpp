#include "platform/TimeConversion.h"

namespace platform {

namespace {

bool InRange(int64_t value) { return value >= 0 && value <= kMaxTime64; }

}  // namespace

int64_t Time64() { return static_cast<int64_t>(std::time(nullptr)); }

bool LocalTime64(int64_t value, std::tm& local) {
  const std::time_t time = static_cast<std::time_t>(value);
  return InRange(value) && localtime_r(&time, &local) != nullptr;
}

bool GmTime64(int64_t value, std::tm& utc) {
  const std::time_t time = static_cast<std::time_t>(value);
  return InRange(value) && gmtime_r(&time, &utc) != nullptr;
}

int64_t MkTime64(const std::tm& local) {
  std::tm normalised = local;
  // mktime's failure answer, -1, lies outside the range like every other refused value.
  const int64_t value = static_cast<int64_t>(std::mktime(&normalised));
  return InRange(value) ? value : kInvalidTime64;
}

std::optional<int32_t> UtcOffsetMinutes(int64_t value) {
  std::tm local;
  if (!LocalTime64(value, local)) return std::nullopt;
  return static_cast<int32_t>(local.tm_gmtoff / 60);
}

int64_t FileTimeToTime64(const FILETIME& fileTime) {
  const uint64_t ticks = FileTimeTicks(fileTime);
  if (ticks < kFileTimeTicksAt1970) return kInvalidTime64;
  const int64_t value = static_cast<int64_t>((ticks - kFileTimeTicksAt1970) / kFileTimeTicksPerSecond);
  return InRange(value) ? value : kInvalidTime64;
}

std::optional<FILETIME> Time64ToFileTime(int64_t value) {
  if (!InRange(value)) return std::nullopt;
  return FileTimeFromTicks(kFileTimeTicksAt1970 + static_cast<uint64_t>(value) * kFileTimeTicksPerSecond);
}

}  // namespace platform
