/*
 * Checks the anchor that points at the main and the reserve volume descriptor sequence.
 * AnchoredVolume places two sequences and an anchor at chosen blocks; a test then calls Write and
 * looks at the tag and the two extents it sent, or at the fault it raised. Positions come from the
 * layout and not from the anchor's constructor, so an overlap or a block too large for its field
 * shows at Write, while a missing argument shows in the constructor already.
 */
#include <gtest/gtest.h>

#include "support/DescriptorFields.h"
#include "support/LayoutFaultCheck.h"
#include "support/RecordingReceiver.h"
#include "support/VolumeLayout.h"
#include "udf/model/CFSStructureAVDP.h"
#include "udfgen/CConstFileSystemNameBuffer.h"

namespace {

// Two sequences at 32 and 48 and an anchor at 256, as the creator lays out a volume.
struct AnchoredVolume : VolumeLayout {
  // The parameter fields hides the member of that name in this body, so the anchor is given
  // &this->fields; the parameter's address would dangle once the constructor returns, before a
  // test calls Write. The sequences come first because the anchor takes their pointers.
  explicit AnchoredVolume(udf::RevisionFields fields, int64_t blockSize = 2048, int64_t reserveBlock = 48,
                          int64_t anchorBlock = 256)
      : VolumeLayout(blockSize), fields(fields) {
    main = Place(MakeSequence(), 32);
    reserve = Place(MakeSequence(), reserveBlock);
    anchor = Place(new udf::CFSStructureAVDP(&this->fields, main, reserve), anchorBlock);
  }
  // Here fields is the member, set before the constructor's body runs. Main and reserve are built
  // from the same arguments and differ in position.
  udf::CFSStructureVDS* MakeSequence() {
    return new udf::CFSStructureVDS(&fields, {}, CPortableTime(0), 0, &name, References(), partition.get(), false);
  }

  udf::RevisionFields fields;
  CConstFileSystemNameBuffer name{"VOLUME"};
  udf::CFSStructureVDS* main;
  udf::CFSStructureVDS* reserve;
  udf::CFSStructureAVDP* anchor;
};

udf::RevisionFields Fields(udf::UdfRevision revision, uint32_t specialMode) {
  udf::RevisionFields fields;
  fields.revision = revision;
  fields.specialMode = specialMode;
  return fields;
}

TEST(CFSStructureAVDP, PointsAtBothSequencesFromItsOwnBlock) {
  struct Case {
    udf::UdfRevision revision;
    uint32_t specialMode;
    int64_t blockSize;
    uint16_t version;
    uint16_t serialNumber;
  } const cases[] = {
      {udf::kUdf102, udf::kModeNone, 2048, 2, 1},
      {udf::kUdf201, udf::kModeDVDPlusVR, 2048, 3, 0},
      {udf::kUdf201, udf::kModeDVDVideo, 2048, 3, 0},
      {udf::kUdf260, udf::kModeBD_VIDEO, 2048, 3, 1},
      {udf::kUdf250, udf::kModeNone, 4096, 3, 1},
  };
  for (const Case& c : cases) {
    // std::dec undoes std::hex, which would otherwise hold for the mode and the block size too.
    SCOPED_TRACE(testing::Message() << "revision " << std::hex << c.revision.GetValue() << std::dec
                                    << " mode " << c.specialMode << " block " << c.blockSize);
    AnchoredVolume volume(Fields(c.revision, c.specialMode), c.blockSize);
    EXPECT_EQ(volume.anchor->GetName(), L"Anchor Volume Descriptor Pointer");
    EXPECT_EQ(volume.anchor->GetSize(volume.tree, c.blockSize), c.blockSize);
    RecordingReceiver receiver;
    ASSERT_TRUE(volume.anchor->Write(volume.tree, receiver, c.blockSize));
    // The whole block goes out in one chunk, the zeros behind the extents included.
    ASSERT_EQ(receiver.chunks, std::vector<int64_t>{c.blockSize});
    const unsigned char* bytes = receiver.GetBuffer().data();
    // The tag carries the anchor's own block, 256, and the version and serial number that revision
    // and mode call for.
    ExpectTag(bytes, {2, c.version, c.serialNumber, 256, 496});
    // ECMA-167 3/10.2: both extents 16 blocks long; zeros up to the end of the block.
    const uint64_t length = 16 * static_cast<uint64_t>(c.blockSize);
    ExpectFields(bytes, 16, static_cast<size_t>(c.blockSize),
                 {{"main extent length", 16, Le(length, 4)},
                  {"main extent location", 20, Le(32, 4)},
                  {"reserve extent length", 24, Le(length, 4)},
                  {"reserve extent location", 28, Le(48, 4)}});
  }
}

TEST(CFSStructureAVDP, AnswersWhatTheReceiverAnswers) {
  AnchoredVolume volume(Fields(udf::kUdf201, udf::kModeNone));
  // Refuses the first chunk; Write reports that by returning false, with no exception.
  RecordingReceiver refusing(0);
  EXPECT_FALSE(volume.anchor->Write(volume.tree, refusing, 2048));
}

TEST(CFSStructureAVDP, RefusesAnchorsNoReaderCouldFollow) {
  // Shifted as int64_t, since shifting a 32-bit 1 by 32 is undefined.
  const int64_t beyond32Bits = int64_t{1} << 32;
  struct Case {
    const char* what;
    int64_t reserveBlock;
    int64_t anchorBlock;
    std::string fault;
  } const cases[] = {
      {"reserve inside the main sequence", 40, 256,
       "the main volume descriptor sequence at byte 65536 overlaps the reserve sequence at byte 81920 at "
       "CFSStructureAVDP::Write()"},
      {"reserve just before the main one", 17, 256,
       "the main volume descriptor sequence at byte 65536 overlaps the reserve sequence at byte 34816 at "
       "CFSStructureAVDP::Write()"},
      {"reserve beyond 32 bits", beyond32Bits, 256,
       "block of the reserve volume descriptor sequence 4294967296 does not fit in 32 bits at "
       "CFSStructureAVDP::Write()"},
      {"anchor beyond 32 bits", 48, beyond32Bits + 5,
       "block of the anchor 4294967301 does not fit in 32 bits at CFSStructureAVDP::Write()"},
  };
  // A sequence takes 16 blocks, so main covers 32 to 47. Reserve at 40 starts inside it; reserve
  // at 17 covers 17 to 32 and shares a single block with main. The overlap faults name bytes: 32 *
  // 2048 is 65536, 17 * 2048 is 34816.
  for (const Case& c : cases) {
    AnchoredVolume volume(Fields(udf::kUdf201, udf::kModeNone), 2048, c.reserveBlock, c.anchorBlock);
    RecordingReceiver receiver;
    EXPECT_EQ(LayoutFaultOf([&] { volume.anchor->Write(volume.tree, receiver, 2048); }, L"CFSStructureAVDP"),
              c.fault)
        << c.what;
    // The checks come before the first byte, so a refused anchor leaves nothing half written.
    EXPECT_TRUE(receiver.chunks.empty()) << c.what;
  }
}

TEST(CFSStructureAVDP, RefusesOneSequenceAsBothCopies) {
  AnchoredVolume volume(Fields(udf::kUdf201, udf::kModeNone));
  // Block 257, because the volume's own anchor stands at 256.
  auto* alone = volume.Place(new udf::CFSStructureAVDP(&volume.fields, volume.main, volume.main), 257);
  RecordingReceiver receiver;
  EXPECT_EQ(LayoutFaultOf([&] { alone->Write(volume.tree, receiver, 2048); }, L"CFSStructureAVDP"),
            "the main volume descriptor sequence at byte 65536 overlaps the reserve sequence at byte 65536 at "
            "CFSStructureAVDP::Write()");
}

TEST(CFSStructureAVDP, NeedsBothSequences) {
  AnchoredVolume volume(Fields(udf::kUdf201, udf::kModeNone));
  const std::string fault =
      "an anchor needs the revision fields and both volume descriptor sequences at "
      "CFSStructureAVDP::CFSStructureAVDP()";
  // One argument is null at a time, and the fault is the same for each.
  EXPECT_EQ(LayoutFaultOf([&] { udf::CFSStructureAVDP(&volume.fields, volume.main, nullptr); }, L"CFSStructureAVDP"), fault);
  EXPECT_EQ(LayoutFaultOf([&] { udf::CFSStructureAVDP(&volume.fields, nullptr, volume.reserve); }, L"CFSStructureAVDP"), fault);
  EXPECT_EQ(LayoutFaultOf([&] { udf::CFSStructureAVDP(nullptr, volume.main, volume.reserve); }, L"CFSStructureAVDP"), fault);
}

}  // namespace
