/*
 * Checks that a span built from days, hours, minutes and seconds holds their signed sum in
 * seconds, so parts of mixed sign offset each other: 86400 - 3600 + 60 - 1 = 82859.
 */
#include <gtest/gtest.h>

#include "portable/CPortableTimeSpan.h"

namespace {

TEST(CPortableTimeSpan, PartsAddUpToSeconds) {
  struct Case {
    int32_t days, hours, minutes, seconds;
    int64_t expected;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 86400},
      {0, -1, 0, 0, -3600},
      {1, -1, 1, -1, 82859},
      // Past 2^31 seconds: a 32-bit sum would wrap here.
      {25000, 0, 0, 0, 2160000000},
      {-25000, -23, -59, -59, -2160086399},
      {0, 0, 0, 2147483647, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(CPortableTimeSpan(c.days, c.hours, c.minutes, c.seconds).GetTimeSpan(), c.expected);
  }
}

}  // namespace
