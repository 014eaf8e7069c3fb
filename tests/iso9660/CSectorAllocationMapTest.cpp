/*
 * Checks which sectors an allocation map hands out in the two modes chosen by the first argument
 * of Allocate: 0 searches for a place and writes it through the pointer, 1 takes the sector the
 * pointer already holds. Lengths go in as bytes and are marked as whole sectors. Both modes mark
 * the same map, so a fixed run also moves the point where later searches begin. The last test
 * drives the underlying bitmap directly.
 */
#include <gtest/gtest.h>

#include "iso9660/CSectorAllocationMap.h"

namespace {

constexpr int64_t kSector = 2048;

// Returns -1 for a refusal, which cannot be mistaken for a place because sectors count from 0.
int32_t Anywhere(CSectorAllocationMap& map, int64_t bytes) {
  int32_t sector = -1;
  return map.Allocate(0, &sector, bytes) ? sector : -1;
}

TEST(CSectorAllocationMapTest, AnywhereRunsFollowTheLastMarkedRun) {
  CSectorAllocationMap map(100);
  // One byte still takes a whole sector, so the two-sector run starts at 1 and the highest mark
  // becomes 3, one past sector 2.
  EXPECT_EQ(Anywhere(map, 1), 0);
  EXPECT_EQ(Anywhere(map, 2 * kSector), 1);
  EXPECT_EQ(map.GetHighestAllocated(), 3);

  CSectorAllocationMap fixedFirst(100);
  int32_t sector = 50;
  ASSERT_TRUE(fixedFirst.Allocate(1, &sector, 10 * kSector));
  EXPECT_EQ(Anywhere(fixedFirst, kSector), 60) << "holes below the last run stay unused";
}

TEST(CSectorAllocationMapTest, FixedRunsMayEndAtTheNextAllocatedSectorButNotOverlapIt) {
  CSectorAllocationMap map(100);
  int32_t eleven = 11;
  ASSERT_TRUE(map.Allocate(1, &eleven, kSector));
  int32_t ten = 10;
  EXPECT_TRUE(map.Allocate(1, &ten, kSector));
  int32_t again = 10;
  EXPECT_FALSE(map.Allocate(1, &again, kSector));
  EXPECT_EQ(again, 10);
}

TEST(CSectorAllocationMapTest, FixedRunsOutsideTheMapAreRefused) {
  CSectorAllocationMap map(100);
  // Two sectors from 99 would need sector 100, one past the end of the map.
  for (int32_t start : {-1, 99, 100, 5000}) {
    int32_t sector = start;
    EXPECT_FALSE(map.Allocate(1, &sector, 2 * kSector)) << start;
  }
  EXPECT_EQ(map.GetHighestAllocated(), 0);
}

TEST(CSectorAllocationMapTest, AnAnywhereRunNeedsOneMoreClearSectorAfterIt) {
  CSectorAllocationMap map(64);
  int32_t zero = 0, nine = 9, eighteen = 18;
  ASSERT_TRUE(map.Allocate(1, &zero, kSector));
  ASSERT_TRUE(map.Allocate(1, &nine, kSector));
  ASSERT_TRUE(map.Allocate(1, &eighteen, kSector));
  // Holes 1..8 (8 clear) and 10..17 (8 clear) lie below the search start; behind 18 all is clear.
  int32_t back = 9;
  ASSERT_TRUE(map.Allocate(1, &back, 0)) << "a zero-byte fixed run marks nothing and keeps the search start";
  EXPECT_EQ(Anywhere(map, 8 * kSector), 19);

  CSectorAllocationMap exact(64);
  int32_t s0 = 0;
  ASSERT_TRUE(exact.Allocate(1, &s0, kSector));  // search start 1, clear 1..8, set 9
  int32_t s9 = 9;
  ASSERT_TRUE(exact.Allocate(1, &s9, kSector));  // search start 10 now
  EXPECT_EQ(Anywhere(exact, 8 * kSector), 10);
}

TEST(CSectorAllocationMapTest, TheBitmapGrowsOnlyWhenAClearStretchRunsIntoItsEnd) {
  CSectorAllocationMap map(16);
  EXPECT_EQ(Anywhere(map, 14 * kSector), 0);
  // Only sectors 14 and 15 are clear but three are wanted, so the map grows from 16 to 32 bits.
  // The full map below has no clear stretch at its end to extend, so it fails at its old size.
  EXPECT_EQ(Anywhere(map, 3 * kSector), 14);
  EXPECT_EQ(map.Bitmap().GetBitCount(), 32);

  CSectorAllocationMap full(16);
  int32_t zero = 0;
  ASSERT_TRUE(full.Allocate(1, &zero, 16 * kSector));
  EXPECT_EQ(Anywhere(full, kSector), -1);
  EXPECT_EQ(full.Bitmap().GetBitCount(), 16);
}

TEST(CSectorAllocationMapTest, AZeroByteRunAnswersThePlaceAndMarksNothing) {
  CSectorAllocationMap map(100);
  ASSERT_EQ(Anywhere(map, kSector), 0);
  EXPECT_EQ(Anywhere(map, 0), 1);
  EXPECT_EQ(map.GetHighestAllocated(), 1);
  int32_t fixed = 40;
  EXPECT_TRUE(map.Allocate(1, &fixed, 0));
  EXPECT_EQ(fixed, 40);
  EXPECT_EQ(map.GetHighestAllocated(), 1);
}

TEST(CSectorBitmapTest, RunsAndSearchesCrossByteBoundaries) {
  CSectorBitmap bitmap(40);
  // The second argument is a count: bits 3 to 22 are set, with partly filled bytes at both ends.
  bitmap.SetRun(3, 20);
  for (int32_t bit = 0; bit < 40; ++bit) EXPECT_EQ(bitmap.TestBit(bit), bit >= 3 && bit < 23) << bit;
  int32_t position = 3;
  ASSERT_TRUE(bitmap.FindNextClear(&position));
  EXPECT_EQ(position, 23);
  bitmap.ClearRun(5, 10);
  position = 0;
  ASSERT_TRUE(bitmap.FindNextSet(&position, 100));
  EXPECT_EQ(position, 3);
  CSectorBitmap only8(64);
  only8.SetBit(8);
  position = 0;
  EXPECT_TRUE(only8.FindNextSet(&position, 10));
  EXPECT_EQ(position, 8);
  CSectorBitmap empty(64);
  position = 0;
  // A failed search still moves the position, here to the limit of 10 or beyond, so only the
  // return value tells success.
  EXPECT_FALSE(empty.FindNextSet(&position, 10));
  EXPECT_GE(position, 10);
}

}  // namespace
