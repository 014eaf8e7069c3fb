/*
 * Checks system queries by bounds and agreement with each other, since exact values depend on the
 * machine.
 */
#include <gtest/gtest.h>

#include "portable/SystemQueries.h"

namespace {

TEST(SystemQueries, MemoryAndVersionAreTheMachines) {
  uint64_t total = GetTotalPhysicalMemory();
  EXPECT_GT(total, 0u);
  EXPECT_LE(GetAvailablePhysicalMemory(), total);
  double load = GetMemoryLoad();
  EXPECT_GE(load, 0.0);
  EXPECT_LE(load, 100.0);
  uint32_t major = 0;
  uint32_t minor = 99;
  // minor is bound by reference, so it is compared after the call has written it.
  EXPECT_EQ(GetOsVersion(&major, &minor), minor);
  EXPECT_GE(major, 3u);
}

}  // namespace
