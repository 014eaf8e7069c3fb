/*
 * Breaks the seconds down with gmtime_r into a local record, and fills the caller's only once that
 * has succeeded.
 */
#include "host/UtcCalendarTime.h"

#include <ctime>

bool UtcCalendarTime(int64_t seconds, ISOCalendarTime* time) {
  const auto when = static_cast<std::time_t>(seconds);
  std::tm broken{};
  if (!time || !gmtime_r(&when, &broken)) return false;
  *time = {broken.tm_sec, broken.tm_min, broken.tm_hour, broken.tm_mday, broken.tm_mon,
           broken.tm_year, broken.tm_wday, broken.tm_yday, 0};
  return true;
}
