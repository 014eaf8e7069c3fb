#include <gtest/gtest.h>

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/PartitionBounds.h"
#include "udf/partitions/IVirtualAllocationTable.h"
#include "udf/partitions/PhysicalPartition.h"
#include "udf/partitions/VirtualPartition.h"

namespace {

using udf::BlockAddress;
using udf::SectorAddress;

// Entry i holds the physical block of virtual block i; the answers name partitions 0 and 1 as
// the image's table does.
class EntryTable : public udf::IVirtualAllocationTable {
 public:
  explicit EntryTable(std::vector<int64_t> entries) : m_entries(std::move(entries)) {}

  int64_t GetEntryCount() const override { return static_cast<int64_t>(m_entries.size()); }
  bool ContainsVirtual(const BlockAddress& virtualBlock) const override {
    return virtualBlock.GetBlock() >= 0 && virtualBlock.GetBlock() < GetEntryCount();
  }
  BlockAddress ToPhysical(const BlockAddress& virtualBlock) const override {
    return BlockAddress(0, m_entries[static_cast<size_t>(virtualBlock.GetBlock())]);
  }
  bool ContainsPhysical(const BlockAddress& physicalBlock) const override {
    return Find(physicalBlock) != m_entries.end();
  }
  BlockAddress ToVirtual(const BlockAddress& physicalBlock) const override {
    const auto entry = Find(physicalBlock);
    if (entry == m_entries.end()) return BlockAddress(0, 0);
    return BlockAddress(1, entry - m_entries.begin());
  }

 private:
  std::vector<int64_t>::const_iterator Find(const BlockAddress& physicalBlock) const {
    return std::find(m_entries.begin(), m_entries.end(), physicalBlock.GetBlock());
  }

  std::vector<int64_t> m_entries;
};

// A physical partition 0 on sectors 272 to 371 and the virtual partition 1 over it, whose last
// entry points behind the physical partition.
struct VirtualOverPhysical : PartitionBounds {
  VirtualOverPhysical()
      : PartitionBounds(2048, 200, 72, 100),
        physical(boost::make_shared<udf::PhysicalPartition>(0, start, end, &tree, 2048)),
        table({10, 11, 15, 150}),
        partition(1, physical.get(), &table, &tree, 2048) {}

  boost::shared_ptr<udf::PhysicalPartition> physical;
  EntryTable table;
  udf::VirtualPartition partition;
};

TEST(VirtualPartition, AVirtualBlockIsTheSectorOfItsEntrysPhysicalBlock) {
  struct Case {
    const char* what;
    BlockAddress address;
    std::optional<int64_t> sector;
  };
  const Case cases[] = {
      {"first entry", BlockAddress(1, 0), 282},
      {"an entry behind a gap", BlockAddress(1, 2), 287},
      {"an entry outside the physical partition", BlockAddress(1, 3), std::nullopt},
      {"one past the last entry", BlockAddress(1, 4), std::nullopt},
      {"before the first entry", BlockAddress(1, -1), std::nullopt},
      {"the physical partition's block", BlockAddress(0, 0), std::nullopt},
  };
  VirtualOverPhysical layout;
  EXPECT_EQ(layout.partition.GetLength(), 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(layout.partition.Contains(c.address), c.sector.has_value());
    if (c.sector) {
      EXPECT_EQ(layout.partition.ToSector(c.address).GetSector(), *c.sector);
    } else {
      EXPECT_EQ(InvalidArgumentOf([&] { layout.partition.ToSector(c.address); }),
                "block address outside partition");
    }
  }
}

TEST(VirtualPartition, OnlySectorsThatTheTableMapsHaveAVirtualBlock) {
  struct Case {
    const char* what;
    int64_t sector;
    std::optional<int64_t> block;
  };
  const Case cases[] = {
      {"the first entry's sector", 282, 0},
      {"the third entry's sector", 287, 2},
      {"a sector of the physical partition without an entry", 284, std::nullopt},
      {"the physical partition's first sector", 272, std::nullopt},
      {"the sector before the physical partition", 271, std::nullopt},
      {"the sector an entry names behind the physical partition", 422, std::nullopt},
  };
  VirtualOverPhysical layout;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SectorAddress sector(c.sector);
    EXPECT_EQ(layout.partition.ContainsSector(sector), c.block.has_value());
    if (c.block) {
      const BlockAddress address = layout.partition.ToBlock(sector);
      EXPECT_EQ(address.GetPartition(), 1u);
      EXPECT_EQ(address.GetBlock(), *c.block);
    } else {
      EXPECT_EQ(InvalidArgumentOf([&] { layout.partition.ToBlock(sector); }),
                "sector address outside partition");
    }
  }
}

TEST(VirtualPartition, FollowsThePhysicalPartitionWhenItMoves) {
  VirtualOverPhysical layout;
  layout.Resize(layout.front, 80);
  EXPECT_EQ(layout.partition.ToSector(BlockAddress(1, 0)).GetSector(), 290);
  EXPECT_EQ(layout.partition.ToBlock(SectorAddress(290)).GetBlock(), 0);
  EXPECT_FALSE(layout.partition.ContainsSector(SectorAddress(282)));
}

}  // namespace
