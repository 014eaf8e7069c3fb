#include <gtest/gtest.h>

#include "udf/partitions/AnchorSectorMap.h"

namespace {

using udf::AnchorSectorMap;

TEST(AnchorSectorMap, MapsTheAnchorSectorsOfTheMediumToTheRemappedBlocks) {
  EXPECT_TRUE(udf::MapAnchorSectors(1000, 5000, {}).empty());
  EXPECT_EQ(udf::MapAnchorSectors(1000, 5000, {1300, 4700, 4990}),
            (AnchorSectorMap{{16, 1016}, {256, 1300}, {4743, 4700}, {4999, 4990}}));
  EXPECT_EQ(udf::MapAnchorSectors(1000, 5000, {1300, 4700}),
            (AnchorSectorMap{{16, 1016}, {256, 1300}, {4743, 4700}}));
  EXPECT_EQ(udf::MapAnchorSectors(1000, 5000, {1300, 4700, 4990, 4995}).size(), 4u);
}

TEST(AnchorSectorMap, TrackLengthsAnswerByOneBasedIndexInSectorOrder) {
  const AnchorSectorMap map = udf::MapAnchorSectors(1000, 5000, {1300, 4700, 4990});
  struct Case {
    uint32_t index;
    int answer;
    uint32_t length;
  } cases[] = {{0, 0, 77}, {1, 1, 0}, {2, 1, 0}, {3, 1, 4700}, {4, 1, 4990}, {5, 0, 77}};
  for (const Case& c : cases) {
    uint32_t length = 77;
    EXPECT_EQ(udf::GetAnchorTrackLength(map, c.index, &length), c.answer) << c.index;
    EXPECT_EQ(length, c.length) << c.index;
  }
  uint32_t length = 77;
  EXPECT_EQ(udf::GetAnchorTrackLength(AnchorSectorMap{}, 1, &length), 0);
}

}  // namespace
