/*
 * Checks a map that gives each sector a CD-ROM XA subheader, kept as runs of equal values that
 * SetRange splits and merges.
 */
#include <gtest/gtest.h>

#include "iso9660/ISO9660SubHeaderMap.h"

namespace {

uint8_t Submode(ISO9660SubHeaderMap& map, int32_t sector) { return map.GetSubHeader(sector)[2]; }

TEST(ISO9660SubHeaderMapTest, ANewMapAnswersDataSubHeaders) {
  ISO9660SubHeaderMap map;
  for (int32_t sector : {0, 1000, 0x7FFFFFE}) {
    EXPECT_EQ(map.GetSubHeader(sector), (std::array<uint8_t, 8>{0, 0, 8, 0, 0, 0, 8, 0})) << sector;
  }
  // The last sector answered is 0x7FFFFFE; the next lies outside and yields all zeros.
  EXPECT_EQ(map.GetSubHeader(0x7FFFFFF), (std::array<uint8_t, 8>{}));
}

TEST(ISO9660SubHeaderMapTest, RangesSplitAndEqualNeighboursMerge) {
  ISO9660SubHeaderMap map;
  EXPECT_EQ(map.SetRange(16, 17, {0, 0, 0x09, 0}), 1);
  EXPECT_EQ(map.SetRange(17, 18, {0, 0, 0x89, 0}), 1);
  EXPECT_EQ(Submode(map, 15), 0x08);
  EXPECT_EQ(Submode(map, 16), 0x09);
  EXPECT_EQ(Submode(map, 17), 0x89);
  EXPECT_EQ(Submode(map, 18), 0x08);
  // The runs are 0 to 15, 16, 17 and everything from 18, as the end of a range is exclusive.
  EXPECT_EQ(map.GetRunCount(), 4u);
  ISO9660SubHeaderMap same;
  same.SetRange(100, 200, {0, 0, 0x08, 0});
  EXPECT_EQ(same.GetRunCount(), 1u);
  EXPECT_EQ(same.SetRange(5, 5, {1, 0, 0x08, 0}), 0);
}

TEST(ISO9660SubHeaderMapTest, AnAscendingWalkSearchesOnlyOnce) {
  ISO9660SubHeaderMap map;
  map.SetRange(10, 20, {1, 0, 0x08, 0});
  map.SetRange(20, 21, {1, 0, 0x88, 0});
  const uint32_t before = map.GetSearchCount();
  for (int32_t sector = 0; sector < 40; ++sector) map.GetSubHeader(sector);
  // The walk crosses runs at 10, 20 and 21, and these steps must not each cost a search.
  EXPECT_LE(map.GetSearchCount() - before, 1u);
  EXPECT_EQ(map.GetSubHeader(20)[0], 1);
}

TEST(ISO9660SubHeaderMapTest, SameFormRuns) {
  ISO9660SubHeaderMap map;
  // The second argument does not cap the answer, but zero yields zero.
  EXPECT_EQ(map.GetSameFormRun(0, 5), 0x7FFFFFFu);
  EXPECT_EQ(map.GetSameFormRun(0, 0), 0u);
  map.SetRange(10, 20, {0, 0, 0x28, 0});
  EXPECT_EQ(map.GetSameFormRun(5, 100), 5u);
}

}  // namespace
