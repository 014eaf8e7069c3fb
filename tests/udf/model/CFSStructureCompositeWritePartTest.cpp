/*
 * Checks that a byte range written from a composite equals the same bytes cut out of its whole
 * write. The fixture builds a nested composite of fifteen bytes, and its helpers write it whole or
 * in part into a new receiver. The tests go through ranges, splits into ranges, ranges outside the
 * composite, a receiver that refuses a chunk and children that change between writes. Both
 * composites report to one progress recorder, which shows the order in which children are begun
 * and ended.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ByteRun.h"
#include "support/RecordingReceiver.h"
#include "support/RecordingSerialisationProgress.h"
#include "udf/model/BoundaryPadding.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/CStructureTree.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int64_t kBlock = 2048;

// Region at byte 10: a(3), a padding to a multiple of 8 (3 bytes), Nested[b(2), z(0), c(4)],
// y(0), d(3): children of different sizes, empty ones and a size that follows the position.
struct Region {
  Region() {
    // The start must not be a multiple of 8: a ends at 10 + 3 = 13 and the padding runs to 16.
    // Counted from 0 the padding would take 5 bytes, so a mix-up of position and offset shows.
    tree.reparent(nullptr, region, 10);
    region->Add(a);
    region->Add(new udf::CFSStructurePad(new udf::BoundaryPadding(8, 0)));
    region->Add(nested);
    nested->Add(new ByteRun(2, 0x20, L"b"));
    nested->Add(new ByteRun(0, 0x90, L"z"));
    nested->Add(c);
    region->Add(new ByteRun(0, 0x80, L"y"));
    region->Add(new ByteRun(3, 0x40, L"d"));
  }

  Bytes Whole() {
    udf::CDataReceptionBuffer receiver;
    EXPECT_TRUE(region->Write(tree, receiver, kBlock));
    return receiver.GetBuffer();
  }
  Bytes Range(int64_t offset, int64_t length) {
    udf::CDataReceptionBuffer receiver;
    EXPECT_TRUE(region->WritePart(offset, length, tree, receiver, kBlock))
        << offset << "+" << length;
    return receiver.GetBuffer();
  }

  // Initialised in this order: the composites' constructors are handed the addresses of progress
  // and tree, so those two stay in front.
  RecordingSerialisationProgress progress;
  udf::CStructureTree tree{kBlock};
  udf::CFSStructureComposite* region = new udf::CFSStructureComposite(&tree, L"Region", &progress);
  udf::CFSStructureComposite* nested = new udf::CFSStructureComposite(&tree, L"Nested", &progress);
  ByteRun* a = new ByteRun(3, 0x10, L"a");
  ByteRun* c = new ByteRun(4, 0x30, L"c");
};

const Bytes kWhole = {0x10, 0x11, 0x12, 0,    0,    0,    0x20, 0x21,
                      0x30, 0x31, 0x32, 0x33, 0x40, 0x41, 0x42};
const int64_t kSize = static_cast<int64_t>(kWhole.size());

Bytes Slice(const Bytes& bytes, int64_t offset, int64_t length) {
  return Bytes(bytes.begin() + offset, bytes.begin() + offset + length);
}

// One layout serves all ranges, 120 for fifteen bytes, so a position kept from an earlier range is
// put to the test by later ones.
void ExpectEveryRangeIsItsSlice(Region& layout, const Bytes& whole) {
  const int64_t size = static_cast<int64_t>(whole.size());
  for (int64_t offset = 0; offset < size; ++offset) {
    for (int64_t length = 1; offset + length <= size; ++length) {
      EXPECT_EQ(layout.Range(offset, length), Slice(whole, offset, length))
          << offset << "+" << length;
    }
  }
}

TEST(CompositeWritePart, TheWholeWriteIsEveryChildOneAfterTheOther) {
  Region layout;
  EXPECT_EQ(layout.region->GetSize(layout.tree, kBlock), kSize);
  EXPECT_EQ(layout.Whole(), kWhole);
}

TEST(CompositeWritePart, EveryRangeGivesThoseBytesOfTheWholeWrite) {
  Region layout;
  ExpectEveryRangeIsItsSlice(layout, kWhole);
}

// Each bit of the mask cuts the composite after that byte; the ranges go to one receiver in
// order, as the partial transfer items hand them on. Once in a fresh layout, once in one that
// has remembered where its children end.
TEST(CompositeWritePart, EverySplitIntoRangesWrittenInOrderGivesTheWholeWrite) {
  Region remembering;
  // Fifteen bytes have fourteen inner cuts, hence 16384 masks. Mask 5 has bits 0 and 2 set and
  // gives the ranges 0+1, 1+2 and 3+12.
  for (uint32_t cuts = 0; cuts < (1u << (kSize - 1)); ++cuts) {
    Region fresh;
    for (Region* layout : {&fresh, &remembering}) {
      udf::CDataReceptionBuffer receiver;
      int64_t start = 0;
      for (int64_t end = 1; end <= kSize; ++end) {
        if (end < kSize && !(cuts & (1u << (end - 1)))) continue;
        ASSERT_TRUE(layout->region->WritePart(start, end - start, layout->tree, receiver, kBlock))
            << "cuts " << cuts << " at " << start;
        start = end;
      }
      ASSERT_EQ(receiver.GetBuffer(), kWhole) << "cuts " << cuts;
    }
  }
}

TEST(CompositeWritePart, ARangeOutsideTheCompositeFailsWithoutWriting) {
  struct Case {
    const char* name;
    int64_t offset;
    int64_t length;
    bool result;
  };
  // 1 + INT64_MAX does not fit in int64_t, so a bound check cannot simply add offset and length.
  // An empty range inside the composite succeeds.
  const Case cases[] = {
      {"running one byte past the last child", kSize - 2, 3, false},
      {"the whole and one byte more", 0, kSize + 1, false},
      {"a length that overflows", 1, INT64_MAX, false},
      {"starting at the end", kSize, 1, false},
      {"starting before the start", -1, 2, false},
      {"a negative length", 3, -1, false},
      {"nothing inside", 4, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Region layout;
    RecordingReceiver receiver;
    EXPECT_EQ(layout.region->WritePart(c.offset, c.length, layout.tree, receiver, kBlock),
              c.result);
    // The range 13+3 has two valid bytes, yet none may arrive: it is refused before a child is
    // begun.
    EXPECT_TRUE(receiver.chunks.empty());
    EXPECT_TRUE(layout.progress.events.empty());
  }
  Region layout;
  auto* empty = new udf::CFSStructureComposite(&layout.tree, L"Empty", &layout.progress);
  RecordingReceiver receiver;
  EXPECT_FALSE(empty->WritePart(0, 1, layout.tree, receiver, kBlock));
}

TEST(CompositeWritePart, ARangeAcrossChildrenWritesEachChunkBetweenItsChildsProgressCalls) {
  Region layout;
  // Two bytes of a, three of padding, both of b and two of c make 9. The empty z gets no progress
  // calls, nor does Region, on which the write was called.
  EXPECT_EQ(layout.Range(1, 9), Slice(kWhole, 1, 9));
  EXPECT_EQ(layout.progress.events,
            (std::vector<std::wstring>{L"Begin a", L"End a", L"Begin Padding", L"End Padding",
                                       L"Begin Nested", L"Begin b", L"End b", L"Begin c", L"End c",
                                       L"End Nested"}));
}

TEST(CompositeWritePart, AChildThatFailsRaisesTheSerialisingError) {
  Region layout;
  RecordingReceiver receiver(1);  // refuses the padding's zeros
  // A range outside returns false, but a child's failure is thrown. The receiver takes one chunk,
  // that of a, and refuses the next.
  try {
    layout.region->WritePart(1, 9, layout.tree, receiver, kBlock);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "Error while serializing");
  }
  EXPECT_EQ(layout.progress.events.back(), L"Begin Padding");
}

TEST(CompositeWritePart, RangesFollowChildrenThatChangedAfterAnEarlierWrite) {
  Region layout;
  // Lets the composite remember where its children end; otherwise the changes below would meet a
  // fresh layout.
  ExpectEveryRangeIsItsSlice(layout, kWhole);

  // Every child from the padding on now begins later than the range that ended there before.
  layout.a->SetSize(9);
  // a now ends at 19 and the padding runs to 24, five zeros instead of three.
  layout.tree.InvalidateAt(layout.a);
  auto* elsewhere = new udf::CFSStructureComposite(&layout.tree, L"Elsewhere", &layout.progress);
  // Adding c to another composite takes it out of Nested, which leaves 9 + 5 + 2 + 3 = 19 bytes.
  elsewhere->Add(layout.c);
  const Bytes changed = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0,
                         0,    0,    0,    0,    0x20, 0x21, 0x40, 0x41, 0x42};
  EXPECT_EQ(layout.Whole(), changed);
  ExpectEveryRangeIsItsSlice(layout, changed);
}

}  // namespace
