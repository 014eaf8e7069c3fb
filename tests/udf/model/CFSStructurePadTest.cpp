/*
 * Tests a padding structure whose length comes from a strategy: a fixed number of bytes, or the
 * distance to the next boundary. The padding is placed in a tree so that a boundary strategy can
 * work from its position, and it writes that many zeros to a receiver. The later tests cover
 * ownership: an ordinary strategy is deleted with its padding, while a strategy shared per
 * boundary has to survive it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/NullSerialisationProgress.h"
#include "support/RecordingReceiver.h"
#include "support/SizedStructure.h"
#include "udf/model/BoundaryPadding.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/CStructureTree.h"
#include "udf/model/FixedPadding.h"
#include "udf/model/SharedBoundaryPadding.h"

namespace {

constexpr int64_t kBlock = 2048;

// The flag is held by reference and written in the destructor, so it must outlive the strategy.
class DeletionNotingStrategy : public udf::FixedPadding {
 public:
  explicit DeletionNotingStrategy(bool& deleted) : FixedPadding(1), m_deleted(deleted) {}
  ~DeletionNotingStrategy() override { m_deleted = true; }

 private:
  bool& m_deleted;
};

// Gives the chunk sizes expected for a write: full pieces of 2048, then the rest. 5000 becomes
// 2048, 2048 and 904; zero gives an empty list.
std::vector<int64_t> Chunks(int64_t count) {
  std::vector<int64_t> chunks;
  for (; count > 0; count -= 2048) chunks.push_back(count < 2048 ? count : 2048);
  return chunks;
}

TEST(CFSStructurePad, WritesAsManyZerosAsItsStrategyAsks) {
  udf::CStructureTree tree(kBlock);
  auto* pad = new udf::CFSStructurePad(new udf::FixedPadding(5000));
  tree.add(nullptr, pad, 0);
  EXPECT_EQ(pad->GetName(), L"Padding");
  RecordingReceiver receiver;
  EXPECT_TRUE(pad->Write(tree, receiver, kBlock));
  EXPECT_EQ(receiver.chunks, Chunks(5000));
  EXPECT_EQ(receiver.GetBuffer(), std::vector<unsigned char>(5000, 0));

  auto* nothing = new udf::CFSStructurePad(new udf::FixedPadding(0));
  tree.add(nullptr, nothing, 8192);
  RecordingReceiver untouched;
  EXPECT_EQ(nothing->GetSize(tree, kBlock), 0);
  // An empty padding succeeds without calling the receiver at all, not even with a zero length.
  EXPECT_TRUE(nothing->Write(tree, untouched, kBlock));
  EXPECT_TRUE(untouched.chunks.empty());
}

// A length of zero succeeds at any offset. Otherwise the range has to start at 0 or later, have a
// positive length and end at 3000 or before: 2999 + 1 fits, 2999 + 2 does not. A range that is
// partly outside is not shortened; nothing is sent.
TEST(CFSStructurePad, WritePartPassesZerosOnlyForARangeInsideThePadding) {
  struct Case {
    const char* name;
    int64_t offset;
    int64_t length;
    bool result;
    int64_t zeros;
  };
  const Case cases[] = {
      {"nothing, even past the end", 9000, 0, true, 0},
      {"the whole", 0, 3000, true, 3000},
      {"the last byte", 2999, 1, true, 1},
      {"a range across a chunk boundary", 2000, 100, true, 100},
      {"one byte past the end", 2999, 2, false, 0},
      {"starting at the end", 3000, 1, false, 0},
      {"starting before the start", -1, 1, false, 0},
      {"a negative length", 10, -1, false, 0},
  };
  udf::CStructureTree tree(kBlock);
  auto* pad = new udf::CFSStructurePad(new udf::FixedPadding(3000));
  tree.add(nullptr, pad, 0);
  for (const Case& c : cases) {
    RecordingReceiver receiver;
    EXPECT_EQ(pad->WritePart(c.offset, c.length, tree, receiver, kBlock), c.result) << c.name;
    EXPECT_EQ(receiver.GetBuffer(), std::vector<unsigned char>(c.zeros, 0)) << c.name;
  }
  // A valid range still fails when the receiver refuses the zeros.
  RecordingReceiver refusing(0);
  EXPECT_FALSE(pad->WritePart(0, 10, tree, refusing, kBlock));
}

TEST(CFSStructurePad, TheStructureBehindAPaddingStaysAlignedWhateverLiesBefore) {
  NullSerialisationProgress progress;
  udf::CStructureTree tree(kBlock);
  auto* region = new udf::CFSStructureComposite(&tree, L"Region", &progress);
  tree.reparent(nullptr, region, 3 * kBlock);
  auto* before = new SizedStructure(100);
  region->Add(before);
  region->Add(new udf::CFSStructurePad(new udf::BoundaryPadding(kBlock, 0)));
  auto* aligned = new SizedStructure(10);
  region->Add(aligned);
  // The region starts at 6144, and the size before the padding is rounded up to whole blocks.
  // Sizes 100 and 2048 put the aligned structure at 8192, 2049 at 10240 and 0 at 6144, where the
  // padding is empty.
  for (int64_t size : {100, 2048, 2049, 0}) {
    before->SetSize(size);
    // The size was changed on the structure directly, so the tree is told before it is asked for
    // positions behind it.
    tree.InvalidateAt(before);
    const int64_t expected = 3 * kBlock + (size + kBlock - 1) / kBlock * kBlock;
    EXPECT_EQ(tree.GetPosition(aligned), expected) << size;
  }
}

TEST(CFSStructurePad, ThePaddingDeletesItsStrategy) {
  bool deleted = false;
  // The padding was never put into a tree, so this deletion alone has to remove the strategy.
  delete new udf::CFSStructurePad(new DeletionNotingStrategy(deleted));
  EXPECT_TRUE(deleted);
}

// The paddings behind every file share one strategy per boundary: a padding that goes must
// leave it to the others.
TEST(CFSStructurePad, PaddingsSharingABoundaryStrategyOutliveOneAnother) {
  EXPECT_EQ(udf::SharedBoundaryPadding::For(kBlock), udf::SharedBoundaryPadding::For(kBlock));
  EXPECT_NE(udf::SharedBoundaryPadding::For(kBlock), udf::SharedBoundaryPadding::For(4 * kBlock));

  udf::CStructureTree tree(kBlock);
  auto* first = new udf::CFSStructurePad(udf::SharedBoundaryPadding::For(kBlock));
  auto* second = new udf::CFSStructurePad(udf::SharedBoundaryPadding::For(kBlock));
  tree.add(nullptr, first, 100);
  // The padding starts 48 bytes into a block, so it needs 2048 - 48 = 2000 bytes to reach the
  // boundary at 4096.
  tree.add(nullptr, second, kBlock + 48);
  tree.erase(first);
  EXPECT_EQ(second->GetSize(tree, kBlock), kBlock - 48);
  delete new udf::CFSStructurePad(udf::SharedBoundaryPadding::For(kBlock));
  // Asked again because the last deletion took a different path: through a plain delete, not
  // through the tree. GetSize has to reach the shared strategy after both.
  EXPECT_EQ(second->GetSize(tree, kBlock), kBlock - 48);
}

}  // namespace
