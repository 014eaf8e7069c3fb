/*
 * Checks the virtual allocation table, which gives structures virtual block numbers by their place
 * in a list. A volume is set up with structures at chosen blocks. SetMappedStructures hands over
 * the list, BuildVAT resolves it to physical blocks, and only then do lookups and Write have
 * entries to work with. The tests cover the two recorded forms, trailer and header, the lookups in
 * both directions, and the input that the build or the write refuses.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "support/ErrorListLines.h"
#include "support/RecordingReceiver.h"
#include "support/SizedStructure.h"
#include "udf/descriptors/ReferenceDescriptorChecksums.h"
#include "udf/model/CFSStructureVAT.h"
#include "udf/model/CStructureTree.h"
#include "udf/partitions/PhysicalPartition.h"
#include "udf/partitions/VirtualPartition.h"
#include "udfgen/CConstFileSystemNameBuffer.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

using udf::BlockAddress;
using udf::CFSStructureVAT;

constexpr int64_t kBlock = 2048;
constexpr int64_t kPartitionStart = 257;
constexpr uint32_t kOsClass = 4;

// Turns an address into a plain pair, which the test macros can compare and print.
std::pair<uint32_t, int64_t> Parts(const BlockAddress& address) {
  return {address.GetPartition(), address.GetBlock()};
}
using Expected = std::pair<uint32_t, int64_t>;

// A physical partition from sector 257 on, with one-block structures placed at the blocks a
// test asks for, and the table over them.
struct Volume {
  explicit Volume(udf::UdfRevision revision, const char* volumeId = "DISC")
      : tree(kBlock), name(volumeId) {
    // The revision and partition type are set before the table is built, because its constructor
    // receives a pointer to these fields.
    fields.revision = revision;
    fields.partitionType = udf::kPartitionVirtual;
    auto* start = new SizedStructure(0, L"Start");
    auto* end = new SizedStructure(0, L"End");
    tree.add(nullptr, start, kPartitionStart * kBlock);
    // The partition is 10000 blocks long and the table sits at block 9000, well behind the low
    // blocks that the tests map.
    tree.add(nullptr, end, (kPartitionStart + 10000) * kBlock);
    physical = boost::make_shared<udf::PhysicalPartition>(0, start, end, &tree, kBlock);
    vat = new CFSStructureVAT(&fields, kOsClass, &name, false, physical.get());
    tree.add(nullptr, vat, (kPartitionStart + 9000) * kBlock);
  }

  // Structures at these physical blocks (sector = partition start + block), in list order.
  void MapAt(std::vector<int64_t> blocks, uint64_t directories = 0, uint64_t files = 0) {
    std::vector<udf::IFSStructureUDF*> structures;
    for (int64_t block : blocks) {
      auto* structure = new SizedStructure(kBlock, L"Mapped");
      tree.add(nullptr, structure, (kPartitionStart + block) * kBlock);
      structures.push_back(structure);
    }
    // The index in the list becomes the virtual block number, so the order is handed over
    // unsorted, just as the test gave it.
    vat->SetMappedStructures(std::move(structures), directories, files);
  }

  std::vector<unsigned char> Written() {
    RecordingReceiver receiver;
    // A failed write is recorded but does not stop the caller, which then gets whatever was
    // received, possibly nothing.
    EXPECT_TRUE(vat->Write(tree, receiver, kBlock));
    return receiver.GetBuffer();
  }

  udf::RevisionFields fields;
  udf::CStructureTree tree;
  CConstFileSystemNameBuffer name;
  boost::shared_ptr<udf::PhysicalPartition> physical;
  CFSStructureVAT* vat;
};

TEST(CFSStructureVAT, TheSizeFollowsTheRevisionsForm) {
  struct Case {
    udf::UdfRevision revision;
    int64_t size;
  };
  // Three entries: none at 1.02, a 36-byte trailer at 1.50, a 152-byte header from 2.00 on.
  for (const Case& c : {Case{udf::kUdf102, 0}, Case{udf::kUdf150, 48}, Case{udf::kUdf200, 164},
                        Case{udf::kUdf260, 164}}) {
    // BuildVAT is not called: the size depends on the number of mapped structures and is needed
    // for the layout, before positions are final. Three entries take 12 bytes, hence 12 + 36 = 48
    // and 152 + 12 = 164.
    Volume volume(c.revision);
    volume.MapAt({300, 301, 305});
    EXPECT_EQ(volume.vat->GetSize(volume.tree, kBlock), c.size) << c.revision.GetValue();
  }
}

TEST(CFSStructureVAT, AtUdf150TheEntriesComeFirstThenTheTrailer) {
  Volume volume(udf::kUdf150);
  volume.MapAt({300, 301, 305});
  ASSERT_TRUE(volume.vat->BuildVAT(volume.tree, kBlock));
  const std::vector<unsigned char> bytes = volume.Written();
  ASSERT_EQ(bytes.size(), 48u);
  const std::vector<unsigned char> entries(bytes.begin(), bytes.begin() + 12);
  // Little-endian physical blocks, counted from the partition's start and not from the volume's:
  // 300 is 0x12C and 305 is 0x131.
  EXPECT_EQ(entries, (std::vector<unsigned char>{0x2C, 1, 0, 0, 0x2D, 1, 0, 0, 0x31, 1, 0, 0}));
  // The trailer is an entity identifier of 32 bytes, with flags, name and a suffix that begins at
  // byte 24, followed by the location of the previous table.
  const unsigned char* trailer = bytes.data() + 12;
  EXPECT_EQ(trailer[0], 0);
  EXPECT_EQ(std::memcmp(trailer + 1, "*UDF Virtual Alloc Tbl", 22), 0);
  EXPECT_EQ(Le16(trailer + 24), 0x0150);
  EXPECT_EQ(trailer[26], kOsClass);
  // All ones mean that there is no previous table.
  EXPECT_EQ(Le32(trailer + 32), 0xFFFFFFFFu);
}

TEST(CFSStructureVAT, FromUdf200AHeaderPrecedesTheEntries) {
  struct Case {
    udf::UdfRevision revision;
    uint16_t minimumRead;
  };
  // Readers of 2.50 read 2.60 volumes: the minimum read revision stops at 2.50.
  for (const Case& c : {Case{udf::kUdf200, 0x0200}, Case{udf::kUdf201, 0x0201},
                        Case{udf::kUdf250, 0x0250}, Case{udf::kUdf260, 0x0250}}) {
    SCOPED_TRACE(c.revision.GetValue());
    Volume volume(c.revision);
    // The file count is chosen above 32 bits so that its cut to the low half, 9, shows in the
    // header.
    volume.MapAt({300, 301, 305}, 7, 0x100000009);
    ASSERT_TRUE(volume.vat->BuildVAT(volume.tree, kBlock));
    const std::vector<unsigned char> bytes = volume.Written();
    ASSERT_EQ(bytes.size(), 164u);
    // The header's own length, which tells a reader where the entries begin. The zero behind it is
    // the length of the implementation use, which is empty.
    EXPECT_EQ(Le16(&bytes[0]), 152);
    EXPECT_EQ(Le16(&bytes[2]), 0);
    // As in the volume descriptors: 16-bit units outside the DVD-Video modes.
    EXPECT_EQ(bytes[4], 16);
    // The name is in big-endian units, so the zero byte comes before each letter.
    EXPECT_EQ(std::memcmp(&bytes[5], "\0D\0I\0S\0C", 8), 0);
    // The last byte of the 128-byte field holds the used length: one byte for the compression
    // identifier and 8 for four letters.
    EXPECT_EQ(bytes[4 + 127], 9);
    EXPECT_EQ(Le32(&bytes[132]), 0xFFFFFFFFu);
    EXPECT_EQ(Le32(&bytes[136]), 9u) << "the low 32 bits of the file count";
    EXPECT_EQ(Le32(&bytes[140]), 7u);
    EXPECT_EQ(Le16(&bytes[144]), c.minimumRead);
    EXPECT_EQ(Le16(&bytes[146]), c.revision.GetValue());
    EXPECT_EQ(Le16(&bytes[148]), c.revision.GetValue());
    EXPECT_EQ(Le16(&bytes[150]), 0);
    EXPECT_EQ(Le32(&bytes[152]), 300u);
    EXPECT_EQ(Le32(&bytes[156]), 301u);
    EXPECT_EQ(Le32(&bytes[160]), 305u);
  }
}

TEST(CFSStructureVAT, TheDVDVideoModesKeepAnEightBitVolumeIdentifier) {
  Volume volume(udf::kUdf201);
  // The mode is changed after the table was constructed and still takes effect, so the table reads
  // the fields through its pointer when it builds or writes.
  volume.fields.specialMode = udf::kModeDVDVideo;
  volume.MapAt({300});
  ASSERT_TRUE(volume.vat->BuildVAT(volume.tree, kBlock));
  const std::vector<unsigned char> bytes = volume.Written();
  EXPECT_EQ(bytes[4], 8);
  EXPECT_EQ(std::memcmp(&bytes[5], "DISC", 4), 0);
  // One byte for the compression identifier and one for each of the four letters.
  EXPECT_EQ(bytes[4 + 127], 5);
}

TEST(CFSStructureVAT, LooksUpBothWaysOnceBuilt) {
  Volume volume(udf::kUdf201);
  volume.MapAt({300, 301, 305});
  EXPECT_FALSE(volume.vat->ContainsVirtual(BlockAddress(1, 0))) << "nothing before the build";
  // A failed lookup gives partition 0, block 0, which is also a real physical address. Whoever
  // needs to tell the two apart has to ask ContainsVirtual first.
  EXPECT_EQ(Parts(volume.vat->ToPhysical(BlockAddress(1, 0))), Expected(0, 0));
  EXPECT_EQ(volume.vat->GetEntryCount(), 0);
  ASSERT_TRUE(volume.vat->BuildVAT(volume.tree, kBlock));

  EXPECT_EQ(volume.vat->GetEntryCount(), 3);
  EXPECT_EQ(volume.vat->LookUpEntry(2), 305);
  EXPECT_EQ(volume.vat->LookUpEntry(3), -1) << "one past the last entry";
  EXPECT_EQ(volume.vat->LookUpEntry(-1), -1);
  EXPECT_TRUE(volume.vat->ContainsVirtual(BlockAddress(1, 2)));
  EXPECT_FALSE(volume.vat->ContainsVirtual(BlockAddress(1, 3)));
  EXPECT_EQ(Parts(volume.vat->ToPhysical(BlockAddress(1, 1))), Expected(0, 301));
  EXPECT_TRUE(volume.vat->ContainsPhysical(BlockAddress(0, 305)));
  EXPECT_FALSE(volume.vat->ContainsPhysical(BlockAddress(0, 302)));
  // Block 305 is the third in the list, so it is virtual block 2 of partition 1.
  EXPECT_EQ(Parts(volume.vat->ToVirtual(BlockAddress(0, 305))), Expected(1, 2));
  EXPECT_EQ(Parts(volume.vat->ToVirtual(BlockAddress(0, 302))), Expected(0, 0)) << "not mapped";
}

// Through the virtual partition, the table turns a structure's sector into its virtual block
// and back: the way every descriptor in the partition learns its own address.
TEST(CFSStructureVAT, TheVirtualPartitionConvertsThroughIt) {
  Volume volume(udf::kUdf250);
  // The blocks are not in rising order, so a table that sorted them would fail here: virtual
  // blocks 0, 1 and 2 are physical 40, 12 and 13.
  volume.MapAt({40, 12, 13});
  ASSERT_TRUE(volume.vat->BuildVAT(volume.tree, kBlock));
  udf::VirtualPartition partition(1, volume.physical.get(), volume.vat, &volume.tree, kBlock);
  // The length is the number of entries, not the span of physical blocks they cover.
  EXPECT_EQ(partition.GetLength(), 3);
  EXPECT_EQ(Parts(partition.ToBlock(udf::SectorAddress(kPartitionStart + 12))), Expected(1, 1));
  EXPECT_EQ(partition.ToSector(BlockAddress(1, 0)).GetSector(), kPartitionStart + 40);
  EXPECT_FALSE(partition.ContainsSector(udf::SectorAddress(kPartitionStart + 14)));
}

TEST(CFSStructureVAT, TheBuildFailsOnAStructureItCannotMap) {
  struct Case {
    const char* what;
    std::vector<int64_t> blocks;
  };
  // Two structures in one block would give it two virtual numbers, and the way back would be
  // ambiguous. Block -5 is sector 252, in front of the start at 257, and has no block number in
  // the partition.
  const Case cases[] = {
      {"two structures in one block", {300, 301, 300}},
      {"a structure in front of the partition", {300, -5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Volume volume(udf::kUdf201);
    volume.MapAt(c.blocks);
    EXPECT_FALSE(volume.vat->BuildVAT(volume.tree, kBlock));
  }
}

TEST(CFSStructureVAT, WritesNothingWithoutEntriesAndRefusesUdf102) {
  Volume unbuilt(udf::kUdf201);
  unbuilt.MapAt({300});
  RecordingReceiver receiver;
  EXPECT_FALSE(unbuilt.vat->Write(unbuilt.tree, receiver, kBlock));
  EXPECT_EQ(ERRMyList()->GetCount(), 0u) << "not built yet is no error";

  Volume old(udf::kUdf102);
  old.MapAt({300});
  // The build itself works at 1.02; it is the write that refuses, because that revision has no
  // form for the table.
  ASSERT_TRUE(old.vat->BuildVAT(old.tree, kBlock));
  EXPECT_FALSE(old.vat->Write(old.tree, receiver, kBlock));
  EXPECT_EQ(ErrorLines(*ERRMyList()), std::vector<int32_t>{220});
  // The same receiver served both writes, so this covers the unbuilt table as well.
  EXPECT_TRUE(receiver.GetBuffer().empty());
  // There is no fixture here to clear the shared error list, so the expected entry is removed by
  // hand before other tests count theirs.
  ERRMyList()->RemoveAll();
}

}  // namespace
