#pragma once
#include <cstdint>

#include "iso9660/ISOVolumeInfo.h"

// The calendar fields of a time in seconds since the epoch, in UTC, so that the offset recorded
// beside them is 0. False, with the record left as it was, for a time the C library cannot break
// down.
bool UtcCalendarTime(int64_t seconds, ISOCalendarTime* time);
