#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstring>
#include <string>
#include <vector>

#include "support/NullSerialisationProgress.h"
#include "support/RecordingReceiver.h"
#include "support/SizedStructure.h"
#include "support/StructureChildren.h"
#include "support/VolumeLayout.h"
#include "udf/creator/BuildTrailer.h"
#include "udf/creator/BuildVolumeStructure.h"
#include "udf/model/CFSStructureVMSInfo.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureLVI.h"
#include "udf/model/CFSStructureVAT.h"
#include "udf/model/CStructureTree.h"
#include "udf/creator/CreatorLayoutRules.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/partitions/PhysicalPartition.h"
#include "udf/descriptors/ReferenceDescriptorChecksums.h"
#include "vexaerr/DiscMediaType.h"

namespace {

using udf::CFSStructureComposite;

// Tree positions are in bytes, while expectations are in blocks, so this factor appears wherever
// the two meet.
constexpr int64_t kBlock = 2048;
// The partition spans blocks 400 to 900, and the volume structure has to end before it: the
// later-session case starts at 100 and is 288 blocks long, ending at 388.
constexpr int64_t kPartitionStart = 400;
// Deliberately off any ECC boundary (1001 % 16 = 9, 1001 % 32 = 9), so the alignment checks on the
// anchor run pass only if the trailer itself aligns the run.
constexpr int64_t kTrailerBlock = 1001;
constexpr uint16_t kAnchorTag = 2;
constexpr uint16_t kPrimaryTag = 1;
constexpr uint16_t kIntegrityTag = 9;

// The offset is not checked against the buffer: four bytes must be available from it, so callers
// check the size first or read near the start of a structure.
uint32_t Le32At(const std::vector<unsigned char>& bytes, int64_t offset) {
  return Le32(bytes.data() + offset);
}

// A volume structure and a trailer built for one medium and mode, over a physical partition
// that holds only a file set descriptor.
struct Volume {
  // Later steps use the results of earlier ones: the rules need the finished parameters, the
  // partition needs its two boundary markers in the tree, and the trailer needs the parts of the
  // volume structure. The structures keep pointers to the tree, progress and parameters members,
  // so a Volume must stay where it was constructed and not be copied.
  Volume(udf::UdfRevision revision, uint32_t discType, uint32_t specialMode, int64_t volumeBlock = 0)
      : tree(kBlock), parameters(CPortableTime(1400000000)) {
    parameters.revisionFields.revision = revision;
    parameters.revisionFields.specialMode = specialMode;
    parameters.discTypeMask = discType;
    parameters.bytesPerSector = kBlock;
    // Derived once from the parameters as they are now; a test that changes a parameter afterwards
    // has to derive the rules again, as the virtual-table test does.
    rules = udf::DeriveCreatorLayoutRules(parameters);
    auto* start = new SizedStructure(0, L"Partition Start");
    auto* end = new SizedStructure(0, L"Partition End");
    tree.add(nullptr, start, kPartitionStart * kBlock);
    tree.add(nullptr, end, (kPartitionStart + 500) * kBlock);
    partition = boost::make_shared<udf::PhysicalPartition>(0, start, end, &tree, kBlock);
    fileSet = InPartition(new FixedMember(kBlock, partition.get()), 0);
    integrity = new udf::CFSStructureLVI(&parameters.revisionFields, rules.accessType, false,
                                         parameters.preparationTime, 0, nullptr, partition.get(),
                                         nullptr, nullptr);
    // Block 0 is only a provisional place. BuildVolumeStructure receives the descriptor and the
    // layout test then finds it 128 blocks into the session.
    tree.add(nullptr, integrity, 0);
    volumeStructure = new CFSStructureComposite(&tree, L"Volume Structure", &progress);
    // Only the volume structure moves with volumeBlock; the partition and the trailer keep their
    // blocks.
    tree.reparent(nullptr, volumeStructure, volumeBlock * kBlock);
    udf::CFSStructureVDS::References references;
    references.integrityExtent = integrity;
    references.fileSet = fileSet;
    // One block at partition block 1 serves as metadata file, partition and mirror alike, since
    // the tests look at none of their contents.
    if (rules.metadataPartition) {
      references.metadataFile = references.metadataPartition = references.metadataMirrorFile =
          InPartition(new FixedMember(kBlock, partition.get()), 1);
    }
    built = udf::BuildVolumeStructure(&tree, volumeStructure, references, partition.get(), integrity,
                                      parameters, rules, &progress, &parts);
    trailer = new CFSStructureComposite(&tree, L"Trailer", &progress);
    tree.reparent(nullptr, trailer, kTrailerBlock * kBlock);
    lastEccBlock = new CFSStructureComposite(&tree, L"Trailer (last ECC block)", &progress);
    udf::BuildTrailer(trailer, lastEccBlock, parameters, rules, parts.mainSequence,
                      parts.reserveSequence, nullptr);
    // The position depends on the size of the trailer, which is final only after BuildTrailer has
    // filled it. Placing this block earlier would make it overlap the anchors in the trailer.
    tree.reparent(nullptr, lastEccBlock, tree.GetPosition(trailer) + tree.GetSize(trailer));
  }

  // Takes a block relative to the partition and turns it into an absolute byte position: block 1
  // becomes (400 + 1) * 2048 = 821248.
  template <class Structure>
  Structure* InPartition(Structure* structure, int64_t block) {
    tree.add(nullptr, structure, (kPartitionStart + block) * kBlock);
    return structure;
  }
  // Serialises one structure with its children and checks that the byte count matches the size the
  // tree reports, so offsets computed from tree positions are valid in the buffer. The buffer
  // starts at the structure's own first byte, not at block 0 of the volume. EXPECT is used because
  // a gtest ASSERT cannot appear in a function that returns a value.
  std::vector<unsigned char> Write(udf::IFSStructureUDF* structure) {
    RecordingReceiver receiver;
    EXPECT_TRUE(structure->Write(tree, receiver, kBlock));
    EXPECT_EQ(static_cast<int64_t>(receiver.GetBuffer().size()), tree.GetSize(structure));
    return receiver.GetBuffer();
  }
  // Gives the absolute block in the volume; subtract kPartitionStart to compare with an address
  // stored relative to the partition.
  int64_t BlockOf(const udf::IFSStructureUDF* structure) const {
    return tree.GetPosition(structure) / kBlock;
  }

  udf::CStructureTree tree;
  NullSerialisationProgress progress;
  GeneratorParameters parameters;
  udf::CreatorLayoutRules rules;
  boost::shared_ptr<udf::PhysicalPartition> partition;
  FixedMember* fileSet;
  udf::CFSStructureLVI* integrity;
  CFSStructureComposite* volumeStructure;
  CFSStructureComposite* trailer;
  CFSStructureComposite* lastEccBlock;
  // Filled by BuildVolumeStructure, then read by BuildTrailer and by the tests to find the
  // sequences.
  udf::VolumeStructureParts parts;
  // Holds the builder's result because a gtest ASSERT cannot be used in a constructor; a test
  // checks it before relying on the layout.
  bool built = false;
};

struct VolumeCase {
  const char* name;
  udf::UdfRevision revision;
  uint32_t discType;
  uint32_t specialMode;
  // First block of the session, added to the addresses expected inside the descriptors but not to
  // offsets in the written buffer.
  int64_t volumeBlock;
  const char* nsr;
  // Length counted from volumeBlock. The anchor at block 256 makes 257 the minimum; rounding that
  // up to 16 gives 272 and to 32 gives 288.
  int64_t volumeStructureBlocks;
};

// gtest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class VolumeStructureLayout : public testing::TestWithParam<VolumeCase> {};

// The recognition sequence at block 16, the main sequence at 32, the integrity extent at 128 and
// the first anchor at 256, each counted from the session's first block; the volume structure ends
// on the volume alignment.
TEST_P(VolumeStructureLayout, PutsTheDescriptorsAtTheirBlocks) {
  const VolumeCase& c = GetParam();
  Volume volume(c.revision, c.discType, c.specialMode, c.volumeBlock);
  ASSERT_TRUE(volume.built);
  const std::vector<unsigned char> bytes = volume.Write(volume.volumeStructure);
  // Fatal on mismatch, because the reads below index the buffer directly, up to the anchor in
  // block 256.
  ASSERT_EQ(static_cast<int64_t>(bytes.size()), c.volumeStructureBlocks * kBlock);
  for (const auto& [block, identifier] :
       std::vector<std::pair<int64_t, std::string>>{{16, "BEA01"}, {17, c.nsr}, {18, "TEA01"}}) {
    EXPECT_EQ(bytes[block * kBlock], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[block * kBlock + 1]), 5), identifier);
    EXPECT_EQ(bytes[block * kBlock + 6], 1);
  }
  // ASSERT stops at the first nonzero byte; EXPECT could report up to 32768 failures.
  for (int64_t reservedByte = 0; reservedByte < 16 * kBlock; ++reservedByte) {
    ASSERT_EQ(bytes[reservedByte], 0) << reservedByte;
  }
  // Buffer offsets count from the session, stored addresses from the start of the volume. With a
  // session at 100, the anchor is at buffer block 256 but records block 356, and the main sequence
  // records 132.
  const int64_t session = c.volumeBlock;
  EXPECT_EQ(Le16(&bytes[32 * kBlock]), kPrimaryTag);
  // Byte 12 of a descriptor tag holds the block the descriptor was written to, so this fails if
  // the descriptor is written with a wrong position.
  EXPECT_EQ(Le32At(bytes, 32 * kBlock + 12), session + 32);
  EXPECT_EQ(volume.BlockOf(volume.parts.mainSequence), session + 32);
  EXPECT_EQ(Le16(&bytes[128 * kBlock]), kIntegrityTag);
  EXPECT_EQ(Le32At(bytes, 128 * kBlock + 12), session + 128);
  const int64_t anchor = 256 * kBlock;
  EXPECT_EQ(Le16(&bytes[anchor]), kAnchorTag);
  EXPECT_EQ(Le32At(bytes, anchor + 12), session + 256);
  // The anchor stores two extents as length and block: the main sequence at bytes 16 and 20, the
  // reserve sequence at 24 and 28. The main length is 16 blocks, 32768 bytes.
  EXPECT_EQ(Le32At(bytes, anchor + 16), 16 * kBlock);
  EXPECT_EQ(Le32At(bytes, anchor + 20), session + 32);
  // The reserve sequence may lie in the trailer, far behind this anchor, so the trailer must have
  // its place before the volume structure is written.
  EXPECT_EQ(Le32At(bytes, anchor + 28), volume.BlockOf(volume.parts.reserveSequence));
  // Block 15 lies in the range checked for zeros above, so only the tree can show that this
  // structure is there.
  EXPECT_EQ(volume.BlockOf(volume.parts.multisessionInfo), session + 15);
  EXPECT_EQ(volume.parts.isoBridge, nullptr);
}

// The names from the lambda become part of the test names, so each must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Media, VolumeStructureLayout,
    testing::Values(VolumeCase{"Cd102", udf::kUdf102, kMediumCdR, udf::kModeNone, 0, "NSR02", 257},
                    VolumeCase{"Dvd150", udf::kUdf150, kMediumDvdR, udf::kModeNone, 0, "NSR02", 257},
                    VolumeCase{"Dvd201", udf::kUdf201, kMediumDvdPlusR, udf::kModeNone, 0, "NSR03", 257},
                    VolumeCase{"Dvd250", udf::kUdf250, kMediumDvdPlusR, udf::kModeNone, 0, "NSR03", 272},
                    VolumeCase{"Bd260", udf::kUdf260, kMediumBdR, udf::kModeNone, 0, "NSR03", 288},
                    VolumeCase{"LaterSession", udf::kUdf250, kMediumBdR, udf::kModeNone, 100, "NSR03", 288},
                    VolumeCase{"DvdVideo", udf::kUdf102, kMediumDvdR, udf::kModeDVDVideo, 0, "NSR02", 257}),
    [](const testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

// A plain TEST without parameters. The instantiated cases above run under the Media/ prefix, so
// the shared suite name does not clash.
TEST(VolumeStructureLayout, KeepsTheReserveSequenceAtBlock192OnlyForDvdVideo) {
  Volume video(udf::kUdf102, kMediumDvdR, udf::kModeDVDVideo);
  EXPECT_EQ(video.BlockOf(video.parts.reserveSequence), 192);
  const std::vector<udf::IFSStructureUDF*> videoTrailer = ChildrenOf(video.tree, video.trailer);
  ASSERT_FALSE(videoTrailer.empty());
  // With the reserve sequence already at block 192, the trailer has only to bridge the gap from
  // block 1001 to the aligned anchor run.
  EXPECT_EQ(videoTrailer.front()->GetName(), L"Padding");

  Volume plain(udf::kUdf102, kMediumDvdR, udf::kModeNone);
  const std::vector<udf::IFSStructureUDF*> trailer = ChildrenOf(plain.tree, plain.trailer);
  ASSERT_FALSE(trailer.empty());
  EXPECT_EQ(trailer.front(), plain.parts.reserveSequence);
  EXPECT_EQ(plain.BlockOf(plain.parts.reserveSequence), kTrailerBlock);
}

struct TrailerCase {
  const char* name;
  uint32_t discType;
  uint32_t specialMode;
  // Anchors in the trailer proper; together with lastEccAnchors they give the whole run: 256 + 32
  // = 288 for CD, 256 + 16 = 272 for DVD and 224 + 32 = 256 for BD.
  size_t trailerAnchors;
  size_t lastEccAnchors;
};

void PrintTo(const TrailerCase& c, std::ostream* os) { *os << c.name; }

class TrailerLayout : public testing::TestWithParam<TrailerCase> {};

// The anchor run ends the volume: its last ECC block is anchors only, and the run begins on an
// ECC block, so that an anchor lies at the last block and 256 blocks before it.
TEST_P(TrailerLayout, EndsWithTheAnchorRun) {
  const TrailerCase& c = GetParam();
  Volume volume(udf::kUdf201, c.discType, c.specialMode);
  const auto anchorName = L"Anchor Volume Descriptor Pointer";
  EXPECT_EQ(CountChildrenNamed(volume.tree, volume.trailer, anchorName), c.trailerAnchors);
  EXPECT_EQ(ChildrenOf(volume.tree, volume.lastEccBlock).size(), c.lastEccAnchors);
  EXPECT_EQ(CountChildrenNamed(volume.tree, volume.lastEccBlock, anchorName), c.lastEccAnchors);
  const std::vector<udf::IFSStructureUDF*> trailer = ChildrenOf(volume.tree, volume.trailer);
  const int64_t ecc = volume.rules.eccBlockLength;
  // Counting back from the end finds the first anchor only because the anchors are the last
  // children of the trailer.
  const int64_t firstAnchor = volume.BlockOf(trailer[trailer.size() - c.trailerAnchors]);
  EXPECT_EQ(firstAnchor % ecc, 0);
  // Holds only if the anchors take one block each with no gap. For DVD, a run starting at block
  // 1008 would put the last ECC block at 1264 and the final anchor at 1279.
  EXPECT_EQ(volume.BlockOf(volume.lastEccBlock), firstAnchor + static_cast<int64_t>(c.trailerAnchors));
  const std::vector<unsigned char> last = volume.Write(volume.lastEccBlock);
  const int64_t lastBlock = volume.BlockOf(volume.lastEccBlock) + static_cast<int64_t>(c.lastEccAnchors) - 1;
  EXPECT_EQ(Le16(&last[last.size() - kBlock]), kAnchorTag);
  // The anchors differ in the block recorded in their tags, so the last one must carry the last
  // block's own number.
  EXPECT_EQ(Le32At(last, static_cast<int64_t>(last.size()) - kBlock + 12), lastBlock);
}

INSTANTIATE_TEST_SUITE_P(
    Media, TrailerLayout,
    testing::Values(TrailerCase{"Cd", kMediumCdR, udf::kModeNone, 256, 32},
                    TrailerCase{"Dvd", kMediumDvdPlusR, udf::kModeNone, 256, 16},
                    TrailerCase{"DvdVideo", kMediumDvdR, udf::kModeDVDVideo, 256, 16},
                    TrailerCase{"BdPseudoOverwrite", kMediumBdR, udf::kModePseudoOverWrite, 224, 32},
                    TrailerCase{"BdVideoLow", kMediumBdR, udf::kModeBD_VIDEO_BDR_LOW, 224, 32}),
    [](const testing::TestParamInfo<TrailerCase>& info) { return std::string(info.param.name); });

struct VirtualTrailerCase {
  const char* name;
  uint32_t discType;
  uint32_t specialMode;
  udf::UdfRevision revision;
  // Anchors left after the entry copies take their share. The run keeps the length it has without
  // a table: 254 + 18 = 272 for DVD, 254 + 34 = 288 for CD and 222 + 34 = 256 for BD.
  size_t anchors;
  size_t entryCopies;
  // Also selects the header size used to find the allocation descriptor in the entry.
  uint16_t entryTag;
  uint8_t fileType;
};

void PrintTo(const VirtualTrailerCase& c, std::ostream* os) { *os << c.name; }

class VirtualTrailerLayout : public testing::TestWithParam<VirtualTrailerCase> {};

// Readers look for the table's entry in the last blocks of the session: the run of anchors gives
// its last E + 2 blocks to copies of that entry, each pointing at the table in front of the run.
TEST_P(VirtualTrailerLayout, EndsWithCopiesOfTheTablesEntry) {
  const VirtualTrailerCase& c = GetParam();
  Volume volume(c.revision, c.discType, c.specialMode);
  // The constructor has already built a trailer for a partition that is not virtual. The type is
  // changed here and the rules derived again, so that the second trailer below follows the virtual
  // layout.
  volume.parameters.revisionFields.partitionType = udf::kPartitionVirtual;
  volume.rules = udf::DeriveCreatorLayoutRules(volume.parameters);
  auto* vat = new udf::CFSStructureVAT(&volume.parameters.revisionFields, 0, nullptr, false,
                                       volume.partition.get());
  volume.tree.add(nullptr, vat, 0);
  vat->SetMappedStructures({volume.fileSet}, 1, 0);
  auto* trailer = new CFSStructureComposite(&volume.tree, L"Trailer", &volume.progress);
  // Block 500 lies inside the partition, since the addresses of the table and its entry are stored
  // relative to block 400.
  volume.tree.reparent(nullptr, trailer, (kPartitionStart + 100) * kBlock);
  auto* lastEccBlock = new CFSStructureComposite(&volume.tree, L"Trailer (last ECC block)", &volume.progress);
  const udf::VirtualTrailer virtualTrailer{vat, volume.partition.get(), 77};
  udf::BuildTrailer(trailer, lastEccBlock, volume.parameters, volume.rules, volume.parts.mainSequence,
                    volume.parts.reserveSequence, nullptr, &virtualTrailer);

  const std::vector<udf::IFSStructureUDF*> children = ChildrenOf(volume.tree, trailer);
  // With a virtual table the whole run goes into the trailer, and the separate last ECC block
  // stays empty.
  EXPECT_TRUE(ChildrenOf(volume.tree, lastEccBlock).empty());
  EXPECT_EQ(children[1], vat);
  EXPECT_EQ(CountChildrenNamed(volume.tree, trailer, L"Anchor Volume Descriptor Pointer"), c.anchors);
  EXPECT_EQ(CountChildrenNamed(volume.tree, trailer, L"File Entry: VAT ICB"), c.entryCopies);
  ASSERT_GE(children.size(), c.entryCopies);
  // Together with the two counts, this shows that the copies come after the anchors and are not
  // mixed in among them.
  EXPECT_EQ(children[children.size() - c.entryCopies - 1]->GetName(), L"Anchor Volume Descriptor Pointer");
  const int64_t firstAnchor = volume.BlockOf(children[children.size() - c.entryCopies - c.anchors]);
  EXPECT_EQ(firstAnchor % volume.rules.eccBlockLength, 0);

  // Runs after the trailer has placed the table and before an entry is written, because the entry
  // records the table's length.
  ASSERT_TRUE(vat->BuildVAT(volume.tree, kBlock));
  const std::vector<unsigned char> entry = volume.Write(children.back());
  EXPECT_EQ(Le16(&entry[0]), c.entryTag);
  // Unlike an anchor, an entry records its block relative to the partition: a copy at absolute
  // block 800 would store 400.
  EXPECT_EQ(Le32At(entry, 12), volume.BlockOf(children.back()) - kPartitionStart);
  EXPECT_EQ(entry[16 + 11], c.fileType);
  EXPECT_EQ(Le16(&entry[16 + 18]) & 7, 0) << "short allocation descriptors";
  // The one descriptor: the table's length, then its block in the physical partition.
  const size_t descriptors = c.entryTag == 266 ? 216 : 176;
  // The length of the extended attributes sits 8 bytes before the end of the fixed header. The
  // attributes lie between header and descriptor, so their length has to be added: with tag 266
  // and no attributes, the table's length is at byte 216 and its block at 220.
  const uint32_t eaLength = Le32At(entry, descriptors - 8);
  EXPECT_EQ(Le32At(entry, static_cast<int64_t>(descriptors + eaLength)),
            static_cast<uint32_t>(volume.tree.GetSize(vat)));
  EXPECT_EQ(Le32At(entry, static_cast<int64_t>(descriptors + eaLength + 4)),
            volume.BlockOf(vat) - kPartitionStart);
}

INSTANTIATE_TEST_SUITE_P(
    Media, VirtualTrailerLayout,
    testing::Values(VirtualTrailerCase{"Dvd", kMediumDvdR, udf::kModeNone, udf::kUdf201, 254, 18, 266, 248},
                    VirtualTrailerCase{"Cd150", kMediumCdR, udf::kModeNone, udf::kUdf150, 254, 34, 261, 0},
                    VirtualTrailerCase{"BdPseudoOverwrite", kMediumBdR, udf::kModePseudoOverWrite,
                                       udf::kUdf250, 222, 34, 266, 248}),
    [](const testing::TestParamInfo<VirtualTrailerCase>& info) { return std::string(info.param.name); });

}  // namespace
