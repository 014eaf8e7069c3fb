/*
 * Checks the space bitmap descriptor byte by byte. Two layouts put structures into a tree at known
 * blocks, register some of them as free and let the bitmap write itself into a recording receiver.
 * The recorded bytes are then compared with a bitmap that the test works out itself, bit by bit.
 * One layout keeps the bitmap in a distant partition, so that block numbers stay fixed. The other
 * puts it inside the partition it describes, where its size and the partition's length depend on
 * each other. Both the partition and the bitmap must be built before free structures can be added,
 * and Write comes last.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "support/NullSerialisationProgress.h"
#include "support/RecordingReceiver.h"
#include "support/SizedStructure.h"
#include "udf/model/BoundaryPadding.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/CFSStructureSpaceBitmap.h"
#include "udf/model/CStructureTree.h"
#include "udf/partitions/PhysicalPartition.h"
#include "udf/descriptors/ReferenceDescriptorChecksums.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

using udf::CFSStructureSpaceBitmap;

// The tree counts positions in bytes, so block numbers are multiplied by this wherever a structure
// is placed.
constexpr int64_t kBlock = 2048;
constexpr int64_t kPartitionStart = 1000;
constexpr int64_t kOwnPartitionStart = 8000;
// Block 9000 lies 1000 blocks into the partition that starts at 8000, and 1000 is the tag location
// the first test expects.
constexpr int64_t kBitmapBlock = 9000;

struct Piece {
  // May be negative, for a structure that begins in front of the partition.
  int64_t offset;  // bytes from the partition's start
  int64_t size;
};
// Blocks relative to the partition's start, half open: {13, 23} covers blocks 13 to 22.
struct BlockRun {
  int64_t first;
  int64_t end;
};

// A partition of a given length bounded by two empty top-level structures, with pieces at
// chosen offsets, and a bitmap of it that lies in a partition of its own far behind it, so that
// its size does not move the partition it describes.
struct FixedPartition {
  explicit FixedPartition(int64_t blocks) : tree(kBlock) {
    partition = Bounded(0, kPartitionStart, kPartitionStart + blocks);
    ownPartition = Bounded(1, kOwnPartitionStart, kBitmapBlock + 100);
    // The first partition is the one described bit by bit; the last is the one the bitmap lies in,
    // and its start is what the tag location is counted from.
    bitmap = new CFSStructureSpaceBitmap(partition.get(), udf::kUdf201, ownPartition.get());
    tree.add(nullptr, bitmap, kBitmapBlock * kBlock);
  }
  // Two structures of no bytes mark the bounds, so the partition holds the blocks from startBlock
  // up to but not including endBlock. Equal blocks give an empty partition.
  boost::shared_ptr<udf::PhysicalPartition> Bounded(uint32_t number, int64_t startBlock,
                                                    int64_t endBlock) {
    auto* start = new SizedStructure(0, L"Start");
    auto* end = new SizedStructure(0, L"End");
    tree.add(nullptr, start, startBlock * kBlock);
    tree.add(nullptr, end, endBlock * kBlock);
    return boost::make_shared<udf::PhysicalPartition>(number, start, end, &tree, kBlock);
  }
  void AddFree(const Piece& piece) {
    auto* structure = new SizedStructure(piece.size, L"Free");
    // The structure gets its place in the tree before it is registered as free. An offset of 13
    // blocks lands at byte (1000 + 13) * 2048.
    tree.add(nullptr, structure, kPartitionStart * kBlock + piece.offset);
    bitmap->AddFreeStructure(structure);
  }
  // Reports the result through the parameter so that a test can assert on it before it looks into
  // the returned bytes.
  std::vector<unsigned char> Write(bool& written) {
    RecordingReceiver receiver;
    written = bitmap->Write(tree, receiver, kBlock);
    return receiver.GetBuffer();
  }

  udf::CStructureTree tree;
  boost::shared_ptr<udf::PhysicalPartition> partition;
  boost::shared_ptr<udf::PhysicalPartition> ownPartition;
  CFSStructureSpaceBitmap* bitmap;
};

// Sets one bit at a time, lowest bit first, so that it shares no run-filling shortcut with the
// code under test. Block 13 becomes bit 5 of byte 1, the mask 0x20.
std::vector<unsigned char> ReferenceBitmap(int64_t bits, const std::vector<BlockRun>& freeRuns) {
  // Rounds up to whole bytes: 100 bits need 13 bytes, 96 need 12 and 0 need none. Bits past the
  // last block stay zero.
  std::vector<unsigned char> bitmap(static_cast<size_t>((bits + 7) / 8), 0);
  for (const BlockRun& run : freeRuns) {
    for (int64_t b = run.first; b < run.end; ++b)
      bitmap[b / 8] = static_cast<unsigned char>(bitmap[b / 8] | (1 << (b % 8)));
  }
  return bitmap;
}

class SpaceBitmap : public ::testing::Test {
 protected:
  // The error list is shared by the whole process. Clearing it on both sides keeps entries of
  // other tests out of the counts here, and entries from here out of theirs.
  void SetUp() override { ERRMyList()->RemoveAll(); }
  void TearDown() override { ERRMyList()->RemoveAll(); }
};

TEST_F(SpaceBitmap, MarksTheWholeBlocksOfItsFreeStructures) {
  struct Case {
    const char* what;
    int64_t blocks;
    std::vector<Piece> free;
    std::vector<BlockRun> expected;
  };
  // A block counts as free when a structure covers all of it, so starts round up, ends round down,
  // and the result is clipped to the partition. A structure of 3 blocks that begins 100 bytes into
  // block 10 ends 100 bytes into block 13, which leaves blocks 11 and 12. One that runs from block
  // -3 to block 2 leaves blocks 0 and 1.
  const Case cases[] = {
      {"nothing free", 100, {}, {}},
      {"a run at the start", 100, {{0, 3 * kBlock}}, {{0, 3}}},
      {"a run in the middle", 100, {{13 * kBlock, 10 * kBlock}}, {{13, 23}}},
      {"a run at the end of a partial byte", 100, {{90 * kBlock, 10 * kBlock}}, {{90, 100}}},
      {"a run at the end of a whole byte", 96, {{88 * kBlock, 8 * kBlock}}, {{88, 96}}},
      {"the only block", 1, {{0, kBlock}}, {{0, 1}}},
      {"every block", 100, {{0, 100 * kBlock}}, {{0, 100}}},
      {"a structure running past the end", 100, {{95 * kBlock, 10 * kBlock}}, {{95, 100}}},
      {"a structure behind the end", 100, {{101 * kBlock, 4 * kBlock}}, {}},
      {"a structure running into the partition from before its start",
       100,
       {{-3 * kBlock, 5 * kBlock}},
       {{0, 2}}},
      {"structures side by side",
       100,
       {{5 * kBlock, 3 * kBlock}, {8 * kBlock, 2 * kBlock}},
       {{5, 10}}},
      {"structures out of order",
       100,
       {{50 * kBlock, kBlock}, {2 * kBlock, 2 * kBlock}},
       {{2, 4}, {50, 51}}},
      {"runs at the start, in the middle and at the end",
       100,
       {{0, kBlock}, {40 * kBlock, 9 * kBlock}, {99 * kBlock, kBlock}},
       {{0, 1}, {40, 49}, {99, 100}}},
      {"a structure of no bytes", 100, {{10 * kBlock, 0}}, {}},
      {"a structure smaller than a block", 100, {{10 * kBlock, kBlock - 1}}, {}},
      {"a structure that shares its first block with the one before",
       100,
       {{10 * kBlock + 100, 3 * kBlock}},
       {{11, 13}}},
      {"a structure that ends inside a block", 100, {{10 * kBlock, 3 * kBlock - 1}}, {{10, 12}}},
      {"an empty partition", 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixedPartition layout(c.blocks);
    for (const Piece& piece : c.free) layout.AddFree(piece);
    bool written = false;
    const std::vector<unsigned char> bytes = layout.Write(written);
    // The fatal checks here and on the size guard the indexing below; a failure ends the test
    // without trying the remaining cases.
    ASSERT_TRUE(written);
    const std::vector<unsigned char> expected = ReferenceBitmap(c.blocks, c.expected);
    // The fixed part is 24 bytes and the bits follow it. For the empty partition nothing follows,
    // and the comparison of the tails is between two empty vectors.
    ASSERT_EQ(bytes.size(), 24 + expected.size());
    // The size the tree uses for layout has to agree with what is written, or the structures
    // behind the bitmap would be misplaced.
    EXPECT_EQ(layout.tree.GetSize(layout.bitmap), static_cast<int64_t>(bytes.size()));
    // 264 is the tag identifier ECMA-167 gives the space bitmap descriptor.
    EXPECT_EQ(Le16(&bytes[0]), 264);
    EXPECT_EQ(Le32(&bytes[12]), static_cast<uint32_t>(kBitmapBlock - kOwnPartitionStart))
        << "tag location, in the bitmap's own partition";
    // The number of bits, one for every block of the partition, is followed by the number of bytes
    // that hold them.
    EXPECT_EQ(Le32(&bytes[16]), c.blocks);
    EXPECT_EQ(Le32(&bytes[20]), expected.size());
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 24, bytes.end()), expected);
    int64_t freeBlocks = 0;
    for (const BlockRun& run : c.expected) freeBlocks += run.end - run.first;
    // The count is asked for separately and must follow the same rounding and clipping as the
    // bits.
    EXPECT_EQ(layout.bitmap->GetFreeBlockCount(layout.tree, kBlock), freeBlocks);
  }
}

TEST_F(SpaceBitmap, TagFieldsFollowTheRevisionAndAlwaysCarrySerialNumberOne) {
  struct Case {
    udf::UdfRevision revision;
    uint16_t version;
  } cases[] = {{udf::kUdf102, 2}, {udf::kUdf150, 2}, {udf::kUdf200, 3}, {udf::kUdf260, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.revision.GetValue());
    FixedPartition layout(100);
    // A second bitmap with the revision under test. It both describes and lies in the first
    // partition, so block 7 of that partition becomes tag location 7. The layout's own bitmap is
    // not written here.
    auto* bitmap = new CFSStructureSpaceBitmap(layout.partition.get(), c.revision, layout.partition.get());
    layout.tree.add(nullptr, bitmap, (kPartitionStart + 7) * kBlock);
    RecordingReceiver receiver;
    ASSERT_TRUE(bitmap->Write(layout.tree, receiver, kBlock));
    const std::vector<unsigned char> bytes = receiver.GetBuffer();
    EXPECT_EQ(Le16(&bytes[2]), c.version);
    EXPECT_EQ(Le16(&bytes[6]), 1);
    EXPECT_EQ(Le32(&bytes[12]), 7u);
    // The CRC covers 8 bytes, the bit count and the byte count, and leaves the bits themselves
    // out.
    EXPECT_EQ(Le16(&bytes[10]), 8);
    EXPECT_EQ(Le16(&bytes[8]), ReferenceCrc(&bytes[16], 8));
    EXPECT_EQ(bytes[4], ReferenceTagChecksum(bytes.data()));
    // 100 blocks need 13 bytes of bits, and 24 + 13 is 37.
    EXPECT_EQ(receiver.chunks, std::vector<int64_t>{37}) << "exactly the descriptor, in one call";
  }
}

TEST_F(SpaceBitmap, OverlappingFreeStructuresFailTheWrite) {
  struct Case {
    const char* what;
    std::vector<Piece> free;
  };
  // The ranges are blocks 10 to 14 with block 12, blocks 10 to 14 with 14 to 16, and block 10
  // twice. Structures that merely touch are accepted, as the side-by-side case above shows.
  const Case cases[] = {
      {"one inside another", {{10 * kBlock, 5 * kBlock}, {12 * kBlock, kBlock}}},
      {"sharing a block", {{10 * kBlock, 5 * kBlock}, {14 * kBlock, 3 * kBlock}}},
      {"the same structure twice", {{10 * kBlock, kBlock}, {10 * kBlock, kBlock}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixedPartition layout(100);
    for (const Piece& piece : c.free) layout.AddFree(piece);
    RecordingReceiver receiver;
    EXPECT_FALSE(layout.bitmap->Write(layout.tree, receiver, kBlock));
    EXPECT_TRUE(receiver.chunks.empty());
    // The failure is told by the return value alone; the error list stays empty.
    EXPECT_EQ(ERRMyList()->GetCount(), 0u);
  }
}

TEST_F(SpaceBitmap, APartitionTooLongForItsBitCountIsNotWritten) {
  // 2^32 blocks are one more than the 32-bit count can hold. The partition is only a pair of
  // positions, so its length costs no memory, and with nothing registered as free the length is
  // the one reason left to refuse.
  FixedPartition layout(int64_t{1} << 32);
  RecordingReceiver receiver;
  EXPECT_FALSE(layout.bitmap->Write(layout.tree, receiver, kBlock));
  EXPECT_TRUE(receiver.chunks.empty());
}

TEST(SpaceBitmapDescriptorSize, IsTheFixedPartAndOneBitPerBlock) {
  // The largest count shows that the rounding is done in 64 bits: 0xFFFFFFFF + 7 would wrap in 32
  // bits, whereas divided by 8 it gives 0x20000000.
  struct Case {
    int64_t blocks;
    int64_t size;
  } cases[] = {
      {0, 24}, {1, 25}, {8, 25}, {9, 26}, {100, 37}, {16384, 2072}, {0xFFFFFFFF, 24 + 0x20000000}};
  for (const Case& c : cases) {
    EXPECT_EQ(CFSStructureSpaceBitmap::GetBitmapDescriptorSize(c.blocks), c.size) << c.blocks;
  }
}

// The bitmap inside the partition it describes, as the creator lays it out: a start padding of
// no bytes, the bitmap, a padding to a block, the other members, an end padding of no bytes.
struct SelfDescribingPartition {
  SelfDescribingPartition(int64_t blockSize, int64_t memberBlocks) : tree(blockSize) {
    region = new udf::CFSStructureComposite(&tree, L"Region", &progress);
    // The region starts at block 100, so that a position counted from the partition cannot pass
    // for one counted from the volume.
    tree.reparent(nullptr, region, 100 * blockSize);
    auto* start = new SizedStructure(0, L"Start");
    members = new SizedStructure(memberBlocks * blockSize, L"Members");
    auto* end = new SizedStructure(0, L"End");
    // The bounds are not in the tree yet, so the partition's length can be known only once the
    // loop below has added them.
    partition = boost::make_shared<udf::PhysicalPartition>(0, start, end, &tree, blockSize);
    bitmap = new CFSStructureSpaceBitmap(partition.get(), udf::kUdf201, partition.get());
    for (udf::IFSStructureUDF* structure : std::initializer_list<udf::IFSStructureUDF*>{
             start, bitmap, new udf::CFSStructurePad(new udf::BoundaryPadding(blockSize, 0)),
             members, end}) {
      // Everything is added with position 0; the order of the list decides where each structure
      // ends up.
      tree.add(region, structure, 0);
    }
  }

  // Declared first, so that it exists before the region is given its address and is destroyed
  // after the tree.
  NullSerialisationProgress progress;
  udf::CStructureTree tree;
  udf::CFSStructureComposite* region;
  SizedStructure* members;
  boost::shared_ptr<udf::PhysicalPartition> partition;
  CFSStructureSpaceBitmap* bitmap;
};

// The bitmap's size follows from the partition's length, which includes the bitmap's own blocks.
// With 3911 member blocks of 512 bytes, a bitmap of one block makes 3912 blocks and needs 24 + 489
// = 513 bytes. That takes a second block, which makes 3913 blocks and 24 + 490 = 514 bytes, and
// there it settles.
TEST_F(SpaceBitmap, ItsSizeSettlesWithTheLengthOfThePartitionItLiesIn) {
  struct Case {
    const char* what;
    int64_t blockSize;
    int64_t memberBlocks;
    int64_t blocks;  // of the partition, the bitmap's own included
    int64_t size;
  } cases[] = {
      {"a bitmap well inside one block", 512, 100, 101, 37},
      {"a bitmap that fills its block exactly", 512, 3900, 3901, 512},
      {"a second block that changes nothing more", 2048, 16382, 16384, 2072},
      {"a second block that needs one more bitmap byte", 512, 3911, 3913, 514},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelfDescribingPartition layout(c.blockSize, c.memberBlocks);
    EXPECT_EQ(layout.tree.GetSize(layout.bitmap), c.size);
    EXPECT_EQ(layout.partition->GetLength(), c.blocks);
    EXPECT_EQ(CFSStructureSpaceBitmap::GetBitmapDescriptorSize(layout.partition->GetLength()),
              c.size)
        << "the size is that of a bitmap of the partition it makes";
    // Rounds up to whole blocks, as the padding behind the bitmap does: 514 bytes take 2 blocks of
    // 512.
    const int64_t bitmapBlocks = (c.size + c.blockSize - 1) / c.blockSize;
    EXPECT_EQ(layout.tree.GetPosition(layout.members), (100 + bitmapBlocks) * c.blockSize);

    RecordingReceiver receiver;
    ASSERT_TRUE(layout.bitmap->Write(layout.tree, receiver, c.blockSize));
    const std::vector<unsigned char>& bytes = receiver.GetBuffer();
    ASSERT_EQ(static_cast<int64_t>(bytes.size()), c.size);
    EXPECT_EQ(Le32(&bytes[16]), c.blocks);
    EXPECT_EQ(Le32(&bytes[12]), 0u) << "the bitmap opens its partition";
  }
}

TEST_F(SpaceBitmap, ItsOwnBlocksAreAllocatedAndTheFreeOnesFollowThem) {
  // This is the layout that settles at 514 bytes, so the bitmap holds blocks 0 and 1 and the
  // members blocks 2 to 3912.
  SelfDescribingPartition layout(512, 3911);
  layout.bitmap->AddFreeStructure(layout.members);
  RecordingReceiver receiver;
  ASSERT_TRUE(layout.bitmap->Write(layout.tree, receiver, 512));
  const std::vector<unsigned char>& bytes = receiver.GetBuffer();
  ASSERT_EQ(bytes.size(), 514u);
  EXPECT_EQ(bytes[24], 0xFC) << "blocks 0 and 1 hold the bitmap";
  // Byte 488 stands for blocks 3904 to 3911, all of them free.
  EXPECT_EQ(bytes[24 + 488], 0xFF);
  EXPECT_EQ(bytes[24 + 489], 0x01) << "block 3912 is the last";
  EXPECT_EQ(layout.bitmap->GetFreeBlockCount(layout.tree, 512), 3911);
}

}  // namespace
