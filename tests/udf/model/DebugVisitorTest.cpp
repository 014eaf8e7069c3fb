/*
 * Checks the text that a visitor builds while it walks a small tree, with positions and sizes
 * split into blocks and remaining bytes, or with names alone.
 */
#include <gtest/gtest.h>

#include "support/NullSerialisationProgress.h"
#include "support/SizedStructure.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CStructureTree.h"
#include "udf/model/DebugVisitor.h"

namespace {

constexpr int64_t kBlock = 2048;

// Volume at block 1: Header(100), Dir[Gap(3996), X(6144)].
class DebugListing : public ::testing::Test {
 protected:
  // Dir begins at 2048 + 100 = 2148, and the 1948 bytes of Gap bring X to 4096, a block boundary.
  DebugListing() {
    auto* volume = new udf::CFSStructureComposite(&tree, L"Volume", &progress);
    tree.reparent(nullptr, volume, kBlock);
    volume->Add(new SizedStructure(100, L"Header"));
    auto* dir = new udf::CFSStructureComposite(&tree, L"Dir", &progress);
    volume->Add(dir);
    dir->Add(new SizedStructure(3996 - kBlock, L"Gap"));
    dir->Add(new SizedStructure(6144, L"X"));
    root = volume;
  }

  std::wstring List(int64_t blockSize) {
    udf::DebugVisitor visitor(&tree, blockSize);
    root->Accept(visitor);
    return visitor.GetText();
  }

  NullSerialisationProgress progress;
  udf::CStructureTree tree{kBlock};
  udf::CFSStructureComposite* root = nullptr;
};

TEST_F(DebugListing, ListsEveryStructureWithPositionDepthNameAndSize) {
  // Each pair is whole blocks and the bytes left over, and two dots stand for a level. Dir
  // measures 1948 + 6144 = 8092 = 3 * 2048 + 1948, hence 3:1948.
  EXPECT_EQ(List(kBlock),
            L"(1:0)Volume(4:0)\n"
            L"(1:0)..Header(0:100)\n"
            L"(1:100)..Dir(3:1948)\n"
            L"(1:100)....Gap(0:1948)\n"
            L"(2:0)....X(3:0)\n");
}

TEST_F(DebugListing, WithoutABlockSizeOnlyDepthAndNamesAreListed) {
  EXPECT_EQ(List(0), L"Volume\n..Header\n..Dir\n....Gap\n....X\n");
  EXPECT_EQ(List(-1), L"Volume\n..Header\n..Dir\n....Gap\n....X\n");
}

TEST(DebugVisitor, PartsOfTheBlockFormAreTheirLow32Bits) {
  udf::CStructureTree tree(1);
  auto* far = new SizedStructure(7, L"Far");
  // With a block size of 1 the block number is 2^32 + 5, of which the low 32 bits leave 5.
  tree.add(nullptr, far, (int64_t{1} << 32) + 5);
  udf::DebugVisitor visitor(&tree, 1);
  far->Accept(visitor);
  EXPECT_EQ(visitor.GetText(), L"(5:0)Far(7:0)\n");
}

}  // namespace
