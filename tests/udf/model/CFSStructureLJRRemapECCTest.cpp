/*
 * Tests a structure that stands in for a whole ECC block of 16 sectors and carries an anchor meant
 * for another place on the disc. LoadSectorsFromHost sets the target and, unless the structure is
 * repeated, reads the target's ECC block from a recorder; Write then sends those sectors with the
 * anchor put in at the target's index. Loading therefore comes before writing. The last test
 * covers the position manager that reports a different position for one structure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/RecordingReceiver.h"
#include "support/SizedStructure.h"
#include "support/TestRecorder.h"
#include "support/VolumeLayout.h"
#include "udf/model/CFSStructureAVDP.h"
#include "udf/model/CFSStructureLJRRemapECC.h"
#include "udf/model/CFakedPositionManager.h"
#include "udfgen/CConstFileSystemNameBuffer.h"

namespace {

constexpr int64_t kBlock = 2048;
constexpr int64_t kEcc = 16;

// The bytes are copied in host order, so the value is right on a little-endian host. Using memcpy
// lets the field start at an unaligned address.
uint32_t Le32(const unsigned char* bytes) {
  uint32_t value = 0;
  std::memcpy(&value, bytes, 4);
  return value;
}

uint16_t Le16(const unsigned char* bytes) {
  uint16_t value = 0;
  std::memcpy(&value, bytes, 2);
  return value;
}

// Two sequences at 32 and 48, and a remapped ECC block placed at 5000 whose anchor points at
// them.
struct RemapVolume : VolumeLayout {
  // Both sequences have to be placed before the anchor is made, because the anchor takes pointers
  // to them. The anchor itself is not placed in the tree; it is handed to the remap structure.
  explicit RemapVolume(bool repeat = false) {
    main = Place(MakeSequence(), 32);
    reserve = Place(MakeSequence(), 48);
    remap = Place(new udf::CFSStructureLJRRemapECC(new udf::CFSStructureAVDP(&fields, main, reserve),
                                                  kEcc, kBlock, repeat),
                  5000);
  }
  udf::CFSStructureVDS* MakeSequence() {
    return new udf::CFSStructureVDS(&fields, {}, CPortableTime(0), 0, &name, References(), partition.get(),
                                    false);
  }
  std::vector<unsigned char> Written() {
    RecordingReceiver receiver;
    EXPECT_TRUE(remap->Write(tree, receiver, kBlock));
    return receiver.GetBuffer();
  }

  udf::RevisionFields fields;
  CConstFileSystemNameBuffer name{"VOLUME"};
  udf::CFSStructureVDS* main;
  udf::CFSStructureVDS* reserve;
  udf::CFSStructureLJRRemapECC* remap;
};

// A tag identifier of 2 marks an anchor, and the tag location is at byte 12. Bytes 20 and 28 hold
// the start blocks of the main and reserve sequences, which have to match the 32 and 48 used by
// RemapVolume.
bool IsAnchorAt(const unsigned char* block, uint32_t location) {
  return Le16(block) == 2 && Le32(block + 12) == location && Le32(block + 20) == 32 &&
         Le32(block + 28) == 48;
}

bool IsSectorOf(const unsigned char* block, uint32_t sector) {
  for (int64_t offset = 0; offset < kBlock; ++offset) {
    if (block[offset] != TestRecorder::SectorByte(sector)) return false;
  }
  return true;
}

TEST(CFSStructureLJRRemapECC, HoldsTheTargetsRecordedSectorsWithTheAnchorAsWrittenAtTheTarget) {
  RemapVolume volume;
  TestRecorder recorder;
  ASSERT_TRUE(volume.remap->LoadSectorsFromHost(261, kEcc, &recorder));
  // Target 261 rounded down to a multiple of 16 is 256, so one read of 16 sectors from 256 is
  // expected. The anchor then belongs at index 261 - 256 = 5.
  EXPECT_EQ(recorder.reads, (std::vector<std::pair<uint32_t, uint32_t>>{{256, 16}}));
  EXPECT_EQ(volume.remap->GetSize(volume.tree, kBlock), kEcc * kBlock);
  const std::vector<unsigned char> bytes = volume.Written();
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kEcc * kBlock));
  for (uint32_t index = 0; index < kEcc; ++index) {
    const unsigned char* block = bytes.data() + index * kBlock;
    if (index == 5) {
      // The anchor's tag names 261 although the structure stands at block 5000 in the tree, so its
      // location must not come from its own place there.
      EXPECT_TRUE(IsAnchorAt(block, 261));
    } else {
      EXPECT_TRUE(IsSectorOf(block, 256 + index)) << index;
    }
  }
}

// Target 300 lies in the ECC block from 288 to 303. Each copy of the anchor names the block it
// will occupy, not the target, so index 12 is the one that says 300. All 16 blocks are filled with
// copies, hence no sector is read.
TEST(CFSStructureLJRRemapECC, RepeatedOneBlockStructureNamesEachBlockOfTheTargetsEccBlock) {
  RemapVolume volume(true);
  TestRecorder recorder;
  ASSERT_TRUE(volume.remap->LoadSectorsFromHost(300, kEcc, &recorder));
  EXPECT_TRUE(recorder.reads.empty());
  const std::vector<unsigned char> bytes = volume.Written();
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kEcc * kBlock));
  for (uint32_t index = 0; index < kEcc; ++index)
    EXPECT_TRUE(IsAnchorAt(bytes.data() + index * kBlock, 288 + index)) << index;
}

// Less than a full ECC block counts as failure: 15 of 16 sectors are not enough even though the
// read itself reports no error. A null recorder fails in the same way.
TEST(CFSStructureLJRRemapECC, ARecordedEccBlockThatCannotBeReadWholeIsNotLoaded) {
  struct Case {
    const char* name;
    int answer;
    int64_t limit;
    bool withRecorder;
  } cases[] = {
      {"failed read", -1, -1, true},
      {"short read", 0, 15, true},
      {"nothing read", 0, 0, true},
      {"no drive", 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemapVolume volume;
    TestRecorder recorder;
    recorder.readAnswer = c.answer;
    recorder.readLimit = c.limit;
    EXPECT_FALSE(volume.remap->LoadSectorsFromHost(261, kEcc, c.withRecorder ? &recorder : nullptr));
    // The target is set even when loading fails, so it does not show whether sectors were loaded.
    EXPECT_EQ(volume.remap->GetTarget(), 261);
  }
}

// Behind target 14 only sectors 14 and 15 remain in the ECC block, but the structure needs three.
// It is not cut to fit: all 16 blocks stay as recorded, and both calls still succeed.
TEST(CFSStructureLJRRemapECC, AStructureBeyondTheRoomBehindTheTargetIsLeftOut) {
  VolumeLayout volume;
  auto* remap = volume.Place(
      new udf::CFSStructureLJRRemapECC(new SizedStructure(3 * kBlock, L"Large"), kEcc, kBlock, false),
      5000);
  TestRecorder recorder;
  ASSERT_TRUE(remap->LoadSectorsFromHost(14, kEcc, &recorder));
  RecordingReceiver receiver;
  ASSERT_TRUE(remap->Write(volume.tree, receiver, kBlock));
  const std::vector<unsigned char> bytes = receiver.GetBuffer();
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kEcc * kBlock));
  for (uint32_t index = 0; index < kEcc; ++index)
    EXPECT_TRUE(IsSectorOf(bytes.data() + index * kBlock, index)) << index;
}

// Only the position of the one structure is replaced. Its size, and the lookup of what lies at
// block 700, still come from the tree, so looking up the faked position would not lead to it.
TEST(CFakedPositionManager, PatchesOneStructureAndAsksTheRealManagerForEveryOther) {
  VolumeLayout volume;
  auto* patched = volume.Place(new SizedStructure(kBlock, L"Patched"), 700);
  const udf::CFakedPositionManager faked(volume.tree, patched, 261 * kBlock);
  EXPECT_EQ(faked.GetPosition(patched), 261 * kBlock);
  EXPECT_EQ(faked.GetPosition(volume.integrity), volume.tree.GetPosition(volume.integrity));
  EXPECT_EQ(faked.GetSize(patched), kBlock);
  EXPECT_EQ(faked.GetStructureAt(700 * kBlock), volume.tree.GetStructureAt(700 * kBlock));
}

}  // namespace
