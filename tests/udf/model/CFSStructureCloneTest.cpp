/*
 * Checks the clone that stands for a second copy of a structure: its name, size and bytes follow
 * the original. While it writes, the clone suppresses the progress recording, and it must lift
 * that again on success, on refusal and on an exception. The fixture declares its members in the
 * order they need each other: the composite takes the tree and the progress, and the clone takes
 * the composite.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/ByteRun.h"
#include "support/RecordingReceiver.h"
#include "support/RecordingSerialisationProgress.h"
#include "udf/model/CFSStructureClone.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CStructureTree.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int64_t kBlock = 2048;

// "Meta Data"[m1(5), m2(3)] at block 1 and its mirror at block 4.
class Mirror : public ::testing::Test {
 protected:
  Mirror() {
    tree.reparent(nullptr, original, kBlock);
    original->Add(first);
    original->Add(new ByteRun(3, 0x20, L"m2"));
    tree.add(nullptr, mirror, 4 * kBlock);
  }

  Bytes Written(udf::IFSStructureUDF& structure) {
    udf::CDataReceptionBuffer receiver;
    EXPECT_TRUE(structure.Write(tree, receiver, kBlock));
    return receiver.GetBuffer();
  }

  RecordingSerialisationProgress progress;
  udf::CStructureTree tree{kBlock};
  udf::CFSStructureComposite* original =
      new udf::CFSStructureComposite(&tree, L"Meta Data", &progress);
  ByteRun* first = new ByteRun(5, 0x10, L"m1");
  udf::CFSStructureClone* mirror = new udf::CFSStructureClone(original, &progress);
};

TEST_F(Mirror, TheMirrorIsNamedAfterItsOriginalAndGrowsWithIt) {
  EXPECT_EQ(mirror->GetName(), L"Mirror of Meta Data");
  EXPECT_EQ(tree.GetSize(mirror), 8);
  first->SetSize(7);
  // Names just the original's child, yet the mirror's size in the tree must change too: 7 + 3 is
  // 10.
  tree.InvalidateAt(first);
  EXPECT_EQ(mirror->GetSize(tree, kBlock), 10);
  EXPECT_EQ(tree.GetSize(mirror), 10);
}

TEST_F(Mirror, WriteGivesTheOriginalsBytesWhileTheRecordingIsSuppressed) {
  const Bytes bytes = Written(*original);
  // Drops what writing the original recorded, so the list below belongs to the mirror alone.
  progress.events.clear();
  EXPECT_EQ(Written(*mirror), bytes);
  EXPECT_EQ(progress.events, (std::vector<std::wstring>{L"SuppressOn", L"Begin m1", L"End m1",
                                                        L"Begin m2", L"End m2", L"SuppressOff"}));
}

TEST_F(Mirror, EveryPartOfTheMirrorIsThatPartOfItsOriginal) {
  udf::CFSStructureClone* leafMirror = new udf::CFSStructureClone(first, &progress);
  tree.add(nullptr, leafMirror, 8 * kBlock);
  for (udf::CFSStructureClone* clone : {mirror, leafMirror}) {
    const Bytes whole = Written(*clone);
    const int64_t size = static_cast<int64_t>(whole.size());
    // Tries every offset with every length that fits: 36 parts for the mirror's 8 bytes, 15 for
    // the leaf's 5.
    for (int64_t offset = 0; offset < size; ++offset) {
      for (int64_t length = 1; offset + length <= size; ++length) {
        udf::CDataReceptionBuffer receiver;
        EXPECT_TRUE(clone->WritePart(offset, length, tree, receiver, kBlock));
        EXPECT_EQ(receiver.GetBuffer(),
                  Bytes(whole.begin() + offset, whole.begin() + offset + length));
      }
    }
    RecordingReceiver receiver;
    // A part that ends one byte past the end is refused before a chunk is sent.
    EXPECT_FALSE(clone->WritePart(size - 1, 2, tree, receiver, kBlock));
    EXPECT_TRUE(receiver.chunks.empty());
  }
}

TEST_F(Mirror, RecordingResumesHoweverTheOriginalFails) {
  RecordingReceiver refusing(0);
  EXPECT_FALSE(mirror->Write(tree, refusing, kBlock));
  EXPECT_EQ(progress.events.back(), L"SuppressOff");

  progress.events.clear();
  try {
    // Bytes 2 to 6 begin inside m1, which covers 0 to 4, so the refusal strikes between its Begin
    // and its End. Unlike Write, which returned false above, WritePart throws here.
    mirror->WritePart(2, 5, tree, refusing, kBlock);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "Error while serializing");
  }
  EXPECT_EQ(progress.events,
            (std::vector<std::wstring>{L"SuppressOn", L"Begin m1", L"SuppressOff"}));
}

TEST_F(Mirror, AMirrorCannotBeCut) {
  // Inside its 8 bytes the mirror gives itself as the tail, so it moves whole; 9 lies beyond the
  // end and gives null.
  EXPECT_EQ(mirror->SplitAt(3, tree, kBlock), mirror);
  EXPECT_EQ(mirror->SplitAt(9, tree, kBlock), nullptr);
}

}  // namespace
