#include <gtest/gtest.h>

#include <stdexcept>

#include "support/SizedStructure.h"
#include "udf/model/CFSStructurePartitionMember.h"
#include "udf/model/CStructureTree.h"
#include "udf/model/StructureBlocks.h"

namespace {

constexpr int64_t kBlock = 2048;

// A partition that begins at a fixed sector and has no end.
class PartitionFrom : public udf::IPartition {
 public:
  explicit PartitionFrom(int64_t start) : m_start(start) {}
  uint32_t GetNumber() const override { return 3; }
  bool ContainsSector(const udf::SectorAddress& sector) const override {
    return sector.GetSector() >= m_start;
  }
  bool Contains(const udf::BlockAddress& block) const override { return block.GetBlock() >= 0; }
  udf::SectorAddress ToSector(const udf::BlockAddress& block) const override {
    return udf::SectorAddress(m_start + block.GetBlock());
  }
  udf::BlockAddress ToBlock(const udf::SectorAddress& sector) const override {
    // Only sectors before the start are refused, and this exception is what the test of the
    // address expects to come through.
    if (!ContainsSector(sector)) throw std::invalid_argument("sector address outside partition");
    return udf::BlockAddress(GetNumber(), sector.GetSector() - m_start);
  }
  int64_t GetLength() const override { return 0; }

 private:
  int64_t m_start;
};

// A structure one block long that writes nothing; what matters is the partition it passes to its
// base, which may be null.
class Member : public udf::CFSStructurePartitionMember {
 public:
  explicit Member(udf::IPartition* partition)
      : CFSStructurePartitionMember(L"Member", partition) {}
  int64_t GetSize(const udf::IPositionManager&, int64_t) const override { return kBlock; }
  bool Write(const udf::IPositionManager&, udf::IDataReceiver&, int64_t) override { return true; }
};

// The count comes from the size alone. Position 6143 with size 4097 touches blocks 2, 3 and 4, yet
// the count is 4097 / 2048 = 2.
TEST(StructureBlocks, BlockAndBlockCountTruncate) {
  struct Case {
    int64_t position;
    int64_t size;
    int64_t block;
    int64_t blockCount;
  };
  for (const Case& c :
       {Case{0, 0, 0, 0}, Case{4096, 6144, 2, 3}, Case{4097, 2047, 2, 0}, Case{6143, 4097, 2, 2}}) {
    udf::CStructureTree tree(kBlock);
    auto* structure = new SizedStructure(c.size);
    tree.add(nullptr, structure, c.position);
    EXPECT_EQ(udf::GetStructureBlock(*structure, tree, kBlock), c.block) << c.position;
    EXPECT_EQ(udf::GetStructureBlockCount(*structure, tree, kBlock), c.blockCount) << c.size;
  }
}

TEST(StructureBlocks, IsMultipleOf) {
  struct Case {
    int64_t value;
    int64_t divisor;
    bool multiple;
  };
  // Two rows cannot be left to the % operator: a divisor of 0 is undefined, and so is INT64_MIN %
  // -1, whose quotient does not fit in 64 bits.
  for (const Case& c : {Case{4096, 2048, true}, Case{4097, 2048, false}, Case{0, 7, true},
                        Case{-4096, 2048, true}, Case{5, 0, false}, Case{INT64_MIN, -1, true}}) {
    EXPECT_EQ(udf::IsMultipleOf(c.value, c.divisor), c.multiple) << c.value << " " << c.divisor;
  }
}

TEST(StructureBlocks, BlockAddressIsThePartitionsBlockOfTheFirstSector) {
  udf::CStructureTree tree(kBlock);
  // Starting at 272, the partition has sector 300 as its block 28, while sector 271 lies just
  // before it.
  PartitionFrom partition(272);
  auto* inside = new Member(&partition);
  auto* before = new Member(&partition);
  tree.add(nullptr, inside, 300 * kBlock);
  tree.add(nullptr, before, 271 * kBlock);

  udf::BlockAddress address;
  udf::GetStructureBlockAddress(address, *inside, tree, kBlock);
  EXPECT_EQ(address.GetPartition(), 3u);
  EXPECT_EQ(address.GetBlock(), 28);
  EXPECT_THROW(udf::GetStructureBlockAddress(address, *before, tree, kBlock),
               std::invalid_argument);

  // A member without a partition has no block address; it ends in the same exception as a sector
  // outside.
  auto* orphan = new Member(nullptr);
  tree.add(nullptr, orphan, 0);
  EXPECT_THROW(udf::GetStructureBlockAddress(address, *orphan, tree, kBlock),
               std::invalid_argument);
}

}  // namespace
