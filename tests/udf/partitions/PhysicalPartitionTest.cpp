#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "support/PartitionBounds.h"
#include "udf/partitions/PhysicalPartition.h"

namespace {

using udf::BlockAddress;
using udf::PhysicalPartition;
using udf::SectorAddress;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr uint32_t kNumber = 3;

// Sectors 272 to 371: the region at 200 with 72 blocks in front and 100 blocks of members.
struct Partition272 : PartitionBounds {
  explicit Partition272(int64_t blockSize = 2048)
      : PartitionBounds(blockSize, 200, 72, 100),
        partition(kNumber, start, end, &tree, blockSize) {}
  int64_t Start() const { return partition.ToSector(BlockAddress(kNumber, 0)).GetSector(); }
  PhysicalPartition partition;
};

TEST(PhysicalPartition, BlocksFromTheFirstToTheEndBecomeSectorsFromTheStart) {
  struct Case {
    const char* what;
    BlockAddress address;
    std::optional<int64_t> sector;
  };
  const Case cases[] = {
      {"first block", BlockAddress(kNumber, 0), 272},
      {"last block", BlockAddress(kNumber, 99), 371},
      {"the end, where an empty extent may begin", BlockAddress(kNumber, 100), 372},
      {"one past the end", BlockAddress(kNumber, 101), std::nullopt},
      {"far beyond the end", BlockAddress(kNumber, kMax), std::nullopt},
      {"before the start", BlockAddress(kNumber, -1), std::nullopt},
      {"far before the start", BlockAddress(kNumber, kMin), std::nullopt},
      {"another partition", BlockAddress(kNumber + 1, 0), std::nullopt},
  };
  for (int64_t blockSize : {512, 2048, 4096}) {
    Partition272 layout(blockSize);
    EXPECT_EQ(layout.partition.GetLength(), 100) << blockSize;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", block size " << blockSize);
      EXPECT_EQ(layout.partition.Contains(c.address), c.sector.has_value());
      if (c.sector) {
        EXPECT_EQ(layout.partition.ToSector(c.address).GetSector(), *c.sector);
      } else {
        EXPECT_EQ(InvalidArgumentOf([&] { layout.partition.ToSector(c.address); }),
                  "block address outside partition");
      }
    }
  }
}

TEST(PhysicalPartition, SectorsFromTheStartToTheEndBecomeBlocksOfThePartition) {
  struct Case {
    const char* what;
    int64_t sector;
    std::optional<int64_t> block;
  };
  const Case cases[] = {
      {"first sector", 272, 0},
      {"last sector", 371, 99},
      {"the end", 372, 100},
      {"one past the end", 373, std::nullopt},
      {"the last sector of the image", kMax, std::nullopt},
      {"the sector before the start", 271, std::nullopt},
      {"a sector so far below that its block would wrap round", kMin, std::nullopt},
  };
  for (int64_t blockSize : {512, 2048, 4096}) {
    Partition272 layout(blockSize);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", block size " << blockSize);
      const SectorAddress sector(c.sector);
      EXPECT_EQ(layout.partition.ContainsSector(sector), c.block.has_value());
      if (c.block) {
        const BlockAddress address = layout.partition.ToBlock(sector);
        EXPECT_EQ(address.GetPartition(), kNumber);
        EXPECT_EQ(address.GetBlock(), *c.block);
      } else {
        EXPECT_EQ(InvalidArgumentOf([&] { layout.partition.ToBlock(sector); }),
                  "sector address outside partition");
      }
    }
  }
}

TEST(PhysicalPartition, AStartStructureInsideABlockStartsThePartitionAtThatBlock) {
  Partition272 layout;
  layout.front->SetSize(72 * 2048 + 100);
  layout.tree.InvalidateAt(layout.front);
  EXPECT_EQ(layout.Start(), 272);
  EXPECT_EQ(layout.partition.ToBlock(SectorAddress(272)).GetBlock(), 0);
}

TEST(PhysicalPartition, RequestsWidenThePartitionButNeverNarrowIt) {
  struct Case {
    const char* what;
    std::vector<int64_t> lowerings;
    std::vector<int64_t> raisings;
    int64_t start;
    int64_t length;
  };
  const Case cases[] = {
      {"no request", {}, {}, 272, 100},
      {"a lower start", {256}, {}, 256, 116},
      {"the lowest start asked for", {256, 300}, {}, 256, 116},
      {"a start behind the start structure", {300}, {}, 272, 100},
      {"a start at sector 0", {0}, {}, 272, 100},
      {"a start at sector 0, then a real one", {0, 256}, {}, 256, 116},
      {"a real start, then a negative one", {256, -1}, {}, 256, 116},
      {"a higher end", {}, {500}, 272, 228},
      {"the highest end asked for", {}, {500, 400}, 272, 228},
      {"an end before the end structure", {}, {300}, 272, 100},
      {"an end at sector 0", {}, {0}, 272, 100},
      {"both", {256}, {500}, 256, 244},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Partition272 layout;
    for (int64_t sector : c.lowerings) layout.partition.LowerStart(sector);
    for (int64_t sector : c.raisings) layout.partition.RaiseEnd(sector);
    EXPECT_EQ(layout.Start(), c.start);
    EXPECT_EQ(layout.partition.GetLength(), c.length);
    EXPECT_FALSE(layout.partition.ContainsSector(SectorAddress(c.start - 1)));
    EXPECT_TRUE(layout.partition.ContainsSector(SectorAddress(c.start + c.length)));
    EXPECT_FALSE(layout.partition.ContainsSector(SectorAddress(c.start + c.length + 1)));
  }
}

TEST(PhysicalPartition, FollowsItsStructuresAsTheLayoutChanges) {
  Partition272 layout;
  layout.partition.LowerStart(270);
  struct Step {
    const char* what;
    std::function<void()> change;
    int64_t start;
    int64_t length;
  };
  const Step steps[] = {
      {"the structure in front grows", [&] { layout.Resize(layout.front, 80); }, 270, 110},
      {"the members grow", [&] { layout.Resize(layout.members, 120); }, 270, 130},
      {"a member joins in front of the end",
       [&] { layout.tree.insert(layout.region, new SizedStructure(5 * 2048), layout.end, 0); },
       270, 135},
      {"a structure joins behind the end", [&] { layout.Add(7, L"Later"); }, 270, 135},
      {"the region moves down past the requested start",
       [&] { layout.tree.reparent(nullptr, layout.region, 100 * 2048); }, 180, 125},
      {"the region moves up", [&] { layout.tree.reparent(nullptr, layout.region, 1000 * 2048); },
       270, 935},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(layout.Start(), step.start);
    EXPECT_EQ(layout.partition.GetLength(), step.length);
  }
}

TEST(PhysicalPartition, WithoutAnEndStructureHoldsOnlyItsStart) {
  PartitionBounds bounds(2048, 200, 72, 100);
  PhysicalPartition partition(0, bounds.start, nullptr, &bounds.tree, 2048);
  partition.RaiseEnd(500);
  EXPECT_EQ(partition.GetLength(), 0);
  EXPECT_EQ(partition.ToSector(BlockAddress(0, 0)).GetSector(), 272);
  EXPECT_FALSE(partition.Contains(BlockAddress(0, 1)));
}

TEST(PhysicalPartition, AnEndStructureBeforeTheStartLeavesItEmpty) {
  PartitionBounds bounds(2048, 200, 72, 100);
  const PhysicalPartition partition(0, bounds.end, bounds.start, &bounds.tree, 2048);
  EXPECT_EQ(partition.GetLength(), 0);
  EXPECT_EQ(partition.ToSector(BlockAddress(0, 0)).GetSector(), 372);
  EXPECT_FALSE(partition.ContainsSector(SectorAddress(371)));
}

TEST(PhysicalPartition, WithoutAStartStructureHoldsNothing) {
  PartitionBounds bounds(2048, 200, 72, 100);
  PhysicalPartition partition(0, nullptr, bounds.end, &bounds.tree, 2048);
  partition.LowerStart(256);
  EXPECT_EQ(partition.GetLength(), 0);
  EXPECT_FALSE(partition.Contains(BlockAddress(0, 0)));
  EXPECT_FALSE(partition.ContainsSector(SectorAddress(272)));
  EXPECT_EQ(InvalidArgumentOf([&] { partition.ToSector(BlockAddress(0, 0)); }),
            "block address outside partition");
  EXPECT_EQ(InvalidArgumentOf([&] { partition.ToBlock(SectorAddress(272)); }),
            "sector address outside partition");
}

TEST(PhysicalPartition, AnEndTooFarToCountInBlocksIsCutToTheLastCountableBlock) {
  // One-byte blocks let a start structure lie far below sector 0.
  udf::CStructureTree tree(1);
  auto* start = new SizedStructure(0);
  auto* end = new SizedStructure(0);
  tree.add(nullptr, start, kMin / 2);
  tree.add(nullptr, end, 0);
  PhysicalPartition partition(0, start, end, &tree, 1);
  partition.RaiseEnd(kMax);

  EXPECT_EQ(partition.GetLength(), kMax);
  EXPECT_EQ(partition.ToSector(BlockAddress(0, kMax)).GetSector(), kMin / 2 + kMax);
  EXPECT_EQ(partition.ToBlock(SectorAddress(kMin / 2 + kMax)).GetBlock(), kMax);
  EXPECT_FALSE(partition.ContainsSector(SectorAddress(kMax)));
}

}  // namespace
