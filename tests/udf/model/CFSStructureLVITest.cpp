/*
 * Tests the logical volume integrity extent byte by byte: an integrity descriptor in the first
 * block, a terminating descriptor in the second and zeros behind them. Volume builds a tree with a
 * physical partition, a metadata partition and their bitmaps, and NewIntegrity places an extent
 * that draws on them. WrittenBytes collects the output, and ExpectChecksums recomputes tag
 * checksum and CRC with reference code. The extent keeps a pointer to the revision fields and
 * reads them when it writes, so the fields must live until then.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "support/ErrorListLines.h"
#include "support/RecordingReceiver.h"
#include "support/SizedStructure.h"
#include "udf/model/CFSStructureLVI.h"
#include "udf/model/CFSStructureSpaceBitmap.h"
#include "udf/model/CStructureTree.h"
#include "udf/partitions/PhysicalPartition.h"
#include "udf/descriptors/ReferenceDescriptorChecksums.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

using udf::CFSStructureLVI;
using udf::CFSStructureSpaceBitmap;

constexpr int64_t kBlock = 2048;
constexpr int64_t kIntegrityBlock = 128;
// The partition covers blocks 300 to 5299. The free run of 1200 blocks and the metadata area of 64
// blocks both have to fit inside it.
constexpr int64_t kPartitionStart = 300;
constexpr int64_t kPartitionBlocks = 5000;
constexpr int64_t kFreeBlocks = 1200;
constexpr int64_t kMetadataBlocks = 64;
constexpr int64_t kMetadataFreeBlocks = 40;
constexpr uint32_t kOsClass = 5;
// All bits set is how the descriptor says that a size or an amount of free space is not specified.
constexpr uint32_t kNone = 0xFFFFFFFF;

// The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined. The
// shift binds tighter than the OR, so no further brackets are needed.
uint64_t Le64(const unsigned char* bytes) { return Le32(bytes) | uint64_t{Le32(bytes + 4)} << 32; }

// An image with a physical partition, a metadata partition inside it and the bitmaps of both,
// each with one free run; the integrity extent is at block 128.
struct Volume {
  // The order matters: the physical partition is made first because NewBitmap uses it for both
  // bitmaps, and the metadata partition has to exist before its own bitmap.
  Volume() : tree(kBlock) {
    partition = Bounded(0, kPartitionStart, kPartitionStart + kPartitionBlocks);
    spaceBitmap = NewBitmap(partition, kPartitionStart + 10, kFreeBlocks);
    // The extra 100 bytes make this slightly more than 64 blocks. The tests still expect a size of
    // 64, so a partial block must not be counted.
    metadata = new SizedStructure(kMetadataBlocks * kBlock + 100, L"Meta Data");
    tree.add(nullptr, metadata, (kPartitionStart + 3000) * kBlock);
    metadataPartition =
        Bounded(1, kPartitionStart + 3000, kPartitionStart + 3000 + kMetadataBlocks);
    metadataBitmap = NewBitmap(metadataPartition, kPartitionStart + 3010, kMetadataFreeBlocks);
  }
  // Two empty marker structures bound the partition, and its length is the distance between them:
  // 5300 - 300 = 5000 blocks. The end block is exclusive.
  boost::shared_ptr<udf::PhysicalPartition> Bounded(uint32_t number, int64_t startBlock,
                                                    int64_t endBlock) {
    auto* start = new SizedStructure(0, L"Start");
    auto* end = new SizedStructure(0, L"End");
    tree.add(nullptr, start, startBlock * kBlock);
    tree.add(nullptr, end, endBlock * kBlock);
    return boost::make_shared<udf::PhysicalPartition>(number, start, end, &tree, kBlock);
  }
  // The first argument is the partition that the bitmap describes; the last is the physical one in
  // both cases. The free run has to be a structure in the tree as well as being registered with
  // the bitmap.
  CFSStructureSpaceBitmap* NewBitmap(const boost::shared_ptr<udf::PhysicalPartition>& mapped,
                                     int64_t freeBlock, int64_t freeBlocks) {
    auto* bitmap = new CFSStructureSpaceBitmap(mapped.get(), udf::kUdf250, partition.get());
    tree.add(nullptr, bitmap, (kPartitionStart + 1) * kBlock);
    auto* free = new SizedStructure(freeBlocks * kBlock, L"Free");
    tree.add(nullptr, free, freeBlock * kBlock);
    bitmap->AddFreeStructure(free);
    return bitmap;
  }
  // The metadata structure is passed even when usesMetadata is false, so the flag alone has to
  // decide whether the descriptor gets a metadata entry. A null bitmap stands for a volume that
  // has none.
  CFSStructureLVI* NewIntegrity(const udf::RevisionFields* fields, uint32_t accessType,
                                bool usesMetadata, bool withBitmap, bool withMetadataBitmap) {
    auto* integrity = new CFSStructureLVI(fields, accessType, usesMetadata, recordingTime, kOsClass,
                                          metadata, partition.get(), withBitmap ? spaceBitmap : nullptr,
                                          withMetadataBitmap ? metadataBitmap : nullptr);
    tree.add(nullptr, integrity, kIntegrityBlock * kBlock);
    return integrity;
  }

  // Declared first so that it is destroyed last, since both partitions hold its address.
  udf::CStructureTree tree;
  CPortableTime recordingTime{2014, 9, 28, 12, 34, 56, -1};
  boost::shared_ptr<udf::PhysicalPartition> partition;
  boost::shared_ptr<udf::PhysicalPartition> metadataPartition;
  SizedStructure* metadata;
  CFSStructureSpaceBitmap* spaceBitmap;
  CFSStructureSpaceBitmap* metadataBitmap;
};

std::vector<unsigned char> WrittenBytes(CFSStructureLVI& integrity,
                                        const udf::IPositionManager& pm) {
  RecordingReceiver receiver;
  EXPECT_TRUE(integrity.Write(pm, receiver, kBlock));
  // Receivers may count calls, so the blocks must arrive together: a two-block extent is one chunk
  // of 4096 bytes and not two of 2048.
  EXPECT_EQ(receiver.chunks.size(), 1u) << "the whole extent in one call";
  return receiver.GetBuffer();
}

// The CRC covers the bytes behind the 16-byte tag, and its length is stored in the tag itself. The
// tag checksum also covers the CRC fields, so a wrong CRC length or value cannot be judged by the
// checksum alone.
void ExpectChecksums(const std::vector<unsigned char>& bytes, size_t at, size_t crcLength) {
  EXPECT_EQ(Le16(&bytes[at + 10]), crcLength) << "CRC length at " << at;
  EXPECT_EQ(Le16(&bytes[at + 8]), ReferenceCrc(&bytes[at + 16], crcLength)) << "CRC at " << at;
  EXPECT_EQ(bytes[at + 4], ReferenceTagChecksum(&bytes[at])) << "checksum at " << at;
}

// The error list is shared between tests. It is emptied on both sides so that entries left by one
// test do not count in another.
class IntegrityExtent : public ::testing::Test {
 protected:
  void SetUp() override { ERRMyList()->RemoveAll(); }
  void TearDown() override { ERRMyList()->RemoveAll(); }
};

TEST_F(IntegrityExtent, DescribesTheVolumeAsTheMediumAndPartitionsHaveIt) {
  using Entry = std::pair<uint32_t, uint32_t>;  // free space, size
  // In the table, access types 3 and 4 come with a space bitmap and give four blocks; the others
  // give two. Free space is the bitmap's count for 3 and 4, zero for 1 and 2, and unspecified for
  // 0. A virtual partition adds a second entry with both values unspecified and leaves the
  // integrity type at 0, which means open, where the other cases are closed with 1.
  struct Case {
    const char* what;
    udf::RevisionFields fields;
    uint32_t accessType;
    bool usesMetadata;
    bool withBitmap;
    bool withMetadataBitmap;
    int64_t blocks;
    uint32_t integrityType;
    std::vector<Entry> entries;
    uint16_t minimumReadRevision;
  };
  const uint32_t length = kPartitionBlocks;
  const Case cases[] = {
      {"write-once, physical, 2.01",
       {udf::kUdf201, udf::kPartitionPhysical, udf::kModeNone, 0},
       2,
       false,
       false,
       false,
       2,
       1,
       {{0, length}},
       0x0201},
      {"rewritable with a space bitmap, 1.02",
       {udf::kUdf102, udf::kPartitionPhysical, udf::kModeNone, 0},
       3,
       false,
       true,
       false,
       4,
       1,
       {{kFreeBlocks, length}},
       0x0102},
      {"sparable, 1.50",
       {udf::kUdf150, udf::kPartitionSparable, udf::kModeNone, 0},
       3,
       false,
       true,
       false,
       4,
       1,
       {{kFreeBlocks, length}},
       0x0150},
      {"pseudo-overwritable with metadata, 2.60",
       {udf::kUdf260, udf::kPartitionPhysical, udf::kModeNone, 0},
       0,
       true,
       false,
       false,
       2,
       1,
       {{kNone, length}, {kNone, kMetadataBlocks}},
       0x0250},
      {"overwritable with both bitmaps, 2.50",
       {udf::kUdf250, udf::kPartitionPhysical, udf::kModeNone, 0},
       4,
       true,
       true,
       true,
       4,
       1,
       {{kFreeBlocks, length}, {kMetadataFreeBlocks, kMetadataBlocks}},
       0x0250},
      {"read-only with metadata, 2.50",
       {udf::kUdf250, udf::kPartitionPhysical, udf::kModeNone, 0},
       1,
       true,
       false,
       false,
       2,
       1,
       {{0, length}, {0, kMetadataBlocks}},
       0x0250},
      {"virtual, 1.50",
       {udf::kUdf150, udf::kPartitionVirtual, udf::kModeNone, 0},
       2,
       false,
       false,
       false,
       2,
       0,
       {{0, length}, {kNone, kNone}},
       0x0150},
      {"virtual, 2.60",
       {udf::kUdf260, udf::kPartitionVirtual, udf::kModeNone, 0},
       2,
       false,
       false,
       false,
       2,
       0,
       {{0, length}, {kNone, kNone}},
       0x0250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Volume volume;
    CFSStructureLVI* integrity = volume.NewIntegrity(&c.fields, c.accessType, c.usesMetadata,
                                                     c.withBitmap, c.withMetadataBitmap);
    // Asserted rather than expected, like the byte count below, because the checks that follow
    // index into the buffer at fixed offsets.
    ASSERT_EQ(integrity->GetSize(volume.tree, kBlock), c.blocks * kBlock);
    const std::vector<unsigned char> bytes = WrittenBytes(*integrity, volume.tree);
    ASSERT_EQ(static_cast<int64_t>(bytes.size()), c.blocks * kBlock);

    const size_t n = c.entries.size();
    // Revisions up to 1.50 use descriptor version 2, later ones version 3. Both descriptors in the
    // extent have to carry the same version.
    const uint16_t version = c.fields.revision <= udf::kUdf150 ? 2 : 3;
    const uint16_t revision = static_cast<uint16_t>(c.fields.revision.GetValue());
    // ECMA-167 3/10.10 and, from 80 + 8N on, the implementation use of OSTA UDF 2.2.6.4.
    const size_t iu = 80 + 8 * n;
    // The width selects the reader below: 8, 4 or 2 bytes little-endian, otherwise a single byte.
    struct Field {
      const char* name;
      size_t offset;
      size_t width;
      uint64_t value;
    };
    // The implementation use is 46 bytes long: a 32-byte identifier, two 4-byte counts and three
    // 2-byte revisions. Both write revisions are the volume's own, while the read revision can be
    // lower: a 2.60 volume states 2.50.
    std::vector<Field> fields = {
        {"tag identifier", 0, 2, 9},
        {"descriptor version", 2, 2, version},
        {"tag serial number", 6, 2, 1},
        {"tag location", 12, 4, kIntegrityBlock},
        {"integrity type", 28, 4, c.integrityType},
        {"next integrity extent", 32, 8, 0},
        {"number of partitions", 72, 4, n},
        {"length of implementation use", 76, 4, 46},
        {"implementation identifier flags", iu, 1, 0},
        {"implementation identifier OS class", iu + 24, 1, kOsClass},
        {"number of files", iu + 32, 4, 0},
        {"number of directories", iu + 36, 4, 0},
        {"minimum UDF read revision", iu + 40, 2, c.minimumReadRevision},
        {"minimum UDF write revision", iu + 42, 2, revision},
        {"maximum UDF write revision", iu + 44, 2, revision},
    };
    // The free space values of all partitions come first, then all sizes; they are not stored in
    // pairs. With two partitions, free space is at 80 and 84 and the sizes are at 88 and 92.
    for (size_t i = 0; i < n; ++i) {
      fields.push_back({"free space", 80 + 4 * i, 4, c.entries[i].first});
      fields.push_back({"size", 80 + 4 * n + 4 * i, 4, c.entries[i].second});
    }
    for (const Field& field : fields) {
      const uint64_t value = field.width == 8   ? Le64(&bytes[field.offset])
                             : field.width == 4 ? Le32(&bytes[field.offset])
                             : field.width == 2 ? Le16(&bytes[field.offset])
                                                : bytes[field.offset];
      EXPECT_EQ(value, field.value) << field.name;
    }
    // Six bytes are compared so that the zero behind the five-character name is checked too. The
    // name field has 23 bytes, and the loop below requires its unused rest to be zero.
    EXPECT_EQ(std::memcmp(&bytes[iu + 1], "*Vexa\0", 6), 0);
    for (size_t i = iu + 6; i < iu + 24; ++i) EXPECT_EQ(bytes[i], 0) << "identifier byte " << i;
    // Byte iu + 24 is skipped because it holds the OS class, already checked in the table above.
    for (size_t i = iu + 25; i < iu + 32; ++i) EXPECT_EQ(bytes[i], 0) << "suffix byte " << i;
    // The descriptor ends at 80 + 8n + 46 = 126 + 8n. Without the 16-byte tag that leaves 110 + 8n
    // for the CRC, which is 118 for one partition and 126 for two.
    ExpectChecksums(bytes, 0, 110 + 8 * n);
    // An assertion ends the test at the first stray byte instead of reporting up to two thousand
    // of them.
    for (size_t i = 126 + 8 * n; i < kBlock; ++i)
      ASSERT_EQ(bytes[i], 0) << "behind the descriptor, " << i;

    // ECMA-167 3/10.9: the terminating descriptor at the start of the second block.
    EXPECT_EQ(Le16(&bytes[kBlock]), 8);
    EXPECT_EQ(Le16(&bytes[kBlock + 2]), version);
    EXPECT_EQ(Le16(&bytes[kBlock + 6]), 1);
    // A tag names the block it is recorded in, so the second descriptor has to say 129, not the
    // start of the extent.
    EXPECT_EQ(Le32(&bytes[kBlock + 12]), kIntegrityBlock + 1);
    // A terminating descriptor is 512 bytes long, which leaves 496 behind the tag.
    ExpectChecksums(bytes, kBlock, 496);
    // Starting behind the tag, this covers the rest of the terminating descriptor and, in a
    // four-block extent, the third and fourth blocks as well.
    for (size_t i = kBlock + 16; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(ERRMyList()->GetCount(), 0u);
  }
}

TEST_F(IntegrityExtent, RecordsTheRecordingTimeAsLocalTime) {
  Volume volume;
  const udf::RevisionFields fields{udf::kUdf201, udf::kPartitionPhysical, udf::kModeNone, 0};
  const std::vector<unsigned char> bytes =
      WrittenBytes(*volume.NewIntegrity(&fields, 2, false, false, false), volume.tree);
  // ECMA-167 1/7.3: type 1 with the offset from UTC in minutes, then the local date and time.
  const int32_t offset = volume.recordingTime.GetUtcOffsetMinutes().value();
  // The offset is a 12-bit two's complement number below the type. For example, +120 minutes gives
  // 0x1078 and -60 minutes gives 0x1FC4, so the mask must drop the upper sign bits or they would
  // overwrite the type.
  EXPECT_EQ(Le16(&bytes[16]), 0x1000 | (offset & 0x0FFF));
  // The year takes two bytes, low byte first: 2014 is 0x07DE, stored as DE 07. The last three
  // bytes are fractions of a second and stay zero because the recording time has whole seconds.
  const std::vector<unsigned char> dateAndTime(bytes.begin() + 18, bytes.begin() + 28);
  EXPECT_EQ(dateAndTime,
            (std::vector<unsigned char>{2014 & 0xFF, 2014 >> 8, 9, 28, 12, 34, 56, 0, 0, 0}));
}

// The serial number lies inside the tag, so both descriptors are checked for it, and their
// checksums have to follow the change. Of the special modes listed, only two turn it to zero.
TEST_F(IntegrityExtent, SerialNumberIsZeroInTheDvdVideoModes) {
  struct Case {
    uint32_t specialMode;
    uint16_t serialNumber;
  } cases[] = {{udf::kModeNone, 1},
               {udf::kModeDVDVideo, 0},
               {udf::kModeDVDPlusVR, 0},
               {udf::kModeDVDMinusVR, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.specialMode);
    Volume volume;
    const udf::RevisionFields fields{udf::kUdf102, udf::kPartitionPhysical, c.specialMode, 0};
    const std::vector<unsigned char> bytes =
        WrittenBytes(*volume.NewIntegrity(&fields, 1, false, false, false), volume.tree);
    EXPECT_EQ(Le16(&bytes[6]), c.serialNumber);
    EXPECT_EQ(Le16(&bytes[kBlock + 6]), c.serialNumber);
    ExpectChecksums(bytes, 0, 118);
    ExpectChecksums(bytes, kBlock, 496);
  }
}

// A run of 2^32 identifiers has 4294967280 usable ones, as the low 16 are left out. The expected
// value is found by dividing base plus count by that number: the quotient selects the run, and the
// remainder plus 16 is the low half. So 100 + 5 gives 121, and a total of 4294967280 fills the
// first run and gives 0x100000010.
TEST_F(IntegrityExtent, TheNextUniqueIdSkipsTheLowSixteenOfEvery32BitRun) {
  struct Case {
    int64_t base;
    uint64_t count;
    uint64_t written;
  } cases[] = {
      {0, 0, 16},
      {0, 16, 32},
      {100, 5, 121},
      {0, 4294967279u, 0xFFFFFFFF},
      {0, 4294967280u, 0x100000010},
      {4294967280, 1, 0x100000011},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base << " + " << c.count);
    Volume volume;
    udf::RevisionFields fields{udf::kUdf201, udf::kPartitionPhysical, udf::kModeNone, 0};
    CFSStructureLVI* integrity = volume.NewIntegrity(&fields, 2, false, false, false);
    // The walk raises the base after the extent was made; the write reads it then.
    fields.nextUniqueId = c.base;
    integrity->SetCounts(c.count, 0, 0);
    // The next unique identifier is the 8-byte field at offset 40. The temporary vector lives
    // until the end of the full expression, so taking an address inside it here is valid.
    EXPECT_EQ(Le64(&WrittenBytes(*integrity, volume.tree)[40]), c.written);
  }
}

// Each count is limited on its own. Cut to 32 bits, 2^32 + 5 files would read as 5 and 2^40
// directories as 0; both have to appear as 0xFFFFFFFF, while the other count keeps its value.
TEST_F(IntegrityExtent, CountsTooLargeFor32BitsAreWrittenAsTheLargestValue) {
  struct Case {
    uint64_t directories;
    uint64_t files;
    uint32_t writtenDirectories;
    uint32_t writtenFiles;
  } cases[] = {
      {7, 42, 7, 42},
      {0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFE},
      {7, (uint64_t{1} << 32) + 5, 7, 0xFFFFFFFF},
      {uint64_t{1} << 40, 3, 0xFFFFFFFF, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.directories << " directories, " << c.files << " files");
    Volume volume;
    const udf::RevisionFields fields{udf::kUdf201, udf::kPartitionPhysical, udf::kModeNone, 0};
    CFSStructureLVI* integrity = volume.NewIntegrity(&fields, 2, false, false, false);
    // SetCounts takes directories before files, but the descriptor stores files first. With one
    // partition the implementation use starts at 88, so files are at 120 and directories at 124.
    integrity->SetCounts(16, c.directories, c.files);
    const std::vector<unsigned char> bytes = WrittenBytes(*integrity, volume.tree);
    EXPECT_EQ(Le32(&bytes[88 + 32]), c.writtenFiles);
    EXPECT_EQ(Le32(&bytes[88 + 36]), c.writtenDirectories);
  }
}

TEST_F(IntegrityExtent, APartitionTooLargeFor32BitsIsNotSpecified) {
  // 2^32 + 10 blocks, of which 2^32 + 1 are free: wrapped round, they would claim 10 and 1.
  const int64_t blocks = (int64_t{1} << 32) + 10;
  udf::CStructureTree tree(kBlock);
  auto* start = new SizedStructure(0, L"Start");
  auto* end = new SizedStructure(0, L"End");
  auto* free = new SizedStructure(((int64_t{1} << 32) + 1) * kBlock, L"Free");
  tree.add(nullptr, start, kPartitionStart * kBlock);
  // The free run starts at the same block as the partition and ends nine blocks before its end
  // marker, so it lies within the partition.
  tree.add(nullptr, free, kPartitionStart * kBlock);
  tree.add(nullptr, end, (kPartitionStart + blocks) * kBlock);
  auto partition = boost::make_shared<udf::PhysicalPartition>(0, start, end, &tree, kBlock);
  auto* bitmap = new CFSStructureSpaceBitmap(partition.get(), udf::kUdf201, partition.get());
  tree.add(nullptr, bitmap, kPartitionStart * kBlock);
  bitmap->AddFreeStructure(free);
  const udf::RevisionFields fields{udf::kUdf201, udf::kPartitionPhysical, udf::kModeNone, 0};
  // The metadata structure may be null here because the metadata flag is false.
  auto* integrity = new CFSStructureLVI(&fields, 3, false, CPortableTime(0), kOsClass, nullptr,
                                        partition.get(), bitmap, nullptr);
  tree.add(nullptr, integrity, kIntegrityBlock * kBlock);
  const std::vector<unsigned char> bytes = WrittenBytes(*integrity, tree);
  EXPECT_EQ(Le32(&bytes[80]), kNone) << "free space";
  EXPECT_EQ(Le32(&bytes[84]), kNone) << "size";
}

// With one partition the descriptor needs 80 + 8 + 46 = 134 bytes, six more than a 128-byte block
// has. The write must fail before anything reaches the receiver and leave exactly one entry in the
// error list.
TEST_F(IntegrityExtent, ABlockTooSmallForTheDescriptorFailsTheWriteAndSaysSo) {
  Volume volume;
  const udf::RevisionFields fields{udf::kUdf201, udf::kPartitionPhysical, udf::kModeNone, 0};
  CFSStructureLVI* integrity = volume.NewIntegrity(&fields, 2, false, false, false);
  RecordingReceiver receiver;
  EXPECT_FALSE(integrity->Write(volume.tree, receiver, 128));
  EXPECT_TRUE(receiver.chunks.empty());
  EXPECT_EQ(ErrorLines(*ERRMyList()), std::vector<int32_t>{205});
}

TEST_F(IntegrityExtent, AnswersWhatTheReceiverAnswers) {
  Volume volume;
  const udf::RevisionFields fields{udf::kUdf201, udf::kPartitionPhysical, udf::kModeNone, 0};
  CFSStructureLVI* integrity = volume.NewIntegrity(&fields, 2, false, false, false);
  RecordingReceiver refusing(0);
  EXPECT_FALSE(integrity->Write(volume.tree, refusing, kBlock));
  // The refused call is still noted, so this shows a single attempt with the whole extent and no
  // retry. A refusal by the receiver is passed on as the result without an entry in the error
  // list.
  EXPECT_EQ(refusing.chunks, std::vector<int64_t>{2 * kBlock});
  EXPECT_EQ(ERRMyList()->GetCount(), 0u);
}

}  // namespace
