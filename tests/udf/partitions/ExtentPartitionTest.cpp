#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "support/PartitionBounds.h"
#include "udf/partitions/ExtentPartition.h"

namespace {

using udf::BlockAddress;
using udf::ExtentPartition;
using udf::SectorAddress;

constexpr uint32_t kNumber = 1;

// Metadata from sector 300: 11 blocks of members, then an end padding of 3 blocks and a few
// bytes, which counts with its whole blocks only.
struct Metadata300 : PartitionBounds {
  Metadata300(bool includeEnd, int64_t blockSize = 2048)
      : PartitionBounds(blockSize, 290, 10, 11),
        partition(kNumber, start, end, includeEnd, &tree, blockSize) {
    end->SetSize(3 * blockSize + 100);
    tree.InvalidateAt(end);
  }
  ExtentPartition partition;
};

TEST(ExtentPartition, IncludingTheEndAddsTheEndStructuresWholeBlocks) {
  for (int64_t blockSize : {512, 2048, 4096}) {
    EXPECT_EQ(Metadata300(false, blockSize).partition.GetLength(), 11) << blockSize;
    EXPECT_EQ(Metadata300(true, blockSize).partition.GetLength(), 14) << blockSize;
  }
}

TEST(ExtentPartition, ConvertsBetweenItsBlocksAndTheSectorsFromItsStart) {
  struct Case {
    const char* what;
    bool includeEnd;
    int64_t block;
    std::optional<int64_t> sector;
  };
  const Case cases[] = {
      {"first block", false, 0, 300},
      {"last block", false, 10, 310},
      {"the end", false, 11, 311},
      {"one past the end", false, 12, std::nullopt},
      {"last block of the included end", true, 13, 313},
      {"the end behind the included end", true, 14, 314},
      {"one past the included end", true, 15, std::nullopt},
      {"before the start", true, -1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Metadata300 layout(c.includeEnd);
    const BlockAddress address(kNumber, c.block);
    if (c.sector) {
      EXPECT_EQ(layout.partition.ToSector(address).GetSector(), *c.sector);
      const BlockAddress back = layout.partition.ToBlock(SectorAddress(*c.sector));
      EXPECT_EQ(back.GetPartition(), kNumber);
      EXPECT_EQ(back.GetBlock(), c.block);
    } else {
      EXPECT_FALSE(layout.partition.Contains(address));
      EXPECT_EQ(InvalidArgumentOf([&] { layout.partition.ToSector(address); }),
                "block address outside partition");
      const SectorAddress sector(300 + c.block);
      EXPECT_FALSE(layout.partition.ContainsSector(sector));
      EXPECT_EQ(InvalidArgumentOf([&] { layout.partition.ToBlock(sector); }),
                "sector address outside partition");
    }
  }
  EXPECT_FALSE(Metadata300(true).partition.Contains(BlockAddress(kNumber + 1, 0)));
}

TEST(ExtentPartition, GrowsAndMovesWithItsExtent) {
  Metadata300 layout(true);
  layout.Resize(layout.members, 20);
  EXPECT_EQ(layout.partition.GetLength(), 23);
  layout.tree.reparent(nullptr, layout.region, 1000 * 2048);
  EXPECT_EQ(layout.partition.ToSector(BlockAddress(kNumber, 0)).GetSector(), 1010);
  EXPECT_EQ(layout.partition.GetLength(), 23);
}

TEST(ExtentPartition, WithoutItsStructuresHoldsNoBlockButItsStart) {
  PartitionBounds bounds(2048, 290, 10, 11);
  const ExtentPartition withoutEnd(kNumber, bounds.start, nullptr, true, &bounds.tree, 2048);
  EXPECT_EQ(withoutEnd.GetLength(), 0);
  EXPECT_EQ(withoutEnd.ToSector(BlockAddress(kNumber, 0)).GetSector(), 300);
  EXPECT_FALSE(withoutEnd.Contains(BlockAddress(kNumber, 1)));

  const ExtentPartition withoutStart(kNumber, nullptr, bounds.end, true, &bounds.tree, 2048);
  EXPECT_EQ(withoutStart.GetLength(), 0);
  EXPECT_FALSE(withoutStart.Contains(BlockAddress(kNumber, 0)));
  EXPECT_FALSE(withoutStart.ContainsSector(SectorAddress(300)));
}

}  // namespace
