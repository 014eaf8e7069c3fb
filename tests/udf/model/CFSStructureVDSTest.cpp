/*
 * Checks the volume descriptor sequence, the six descriptors that tell a reader where everything
 * in a UDF volume lies. A table of cases pairs revision, partition type, mode and rules with the
 * expected fields. For each case a Sequence sets up a volume layout, places the sequence in it and
 * records what it writes, and one function per kind of descriptor compares the bytes. The
 * remaining tests alter one input at a time. Some inputs are refused with a layout fault when the
 * sequence is constructed, some with a fault when it is written, and others only make Write return
 * false.
 */
#include <gtest/gtest.h>

#include "support/TimeZoneTest.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "support/DescriptorFields.h"
#include "support/ErrorListLines.h"
#include "support/LayoutFaultCheck.h"
#include "support/RecordingReceiver.h"
#include "support/VolumeLayout.h"
#include "udf/model/CFSStructureVDS.h"
#include "udfgen/CConstFileSystemNameBuffer.h"

namespace {

using Rules = udf::CFSStructureVDS::Rules;

// Twenty letters: too long for the 32-byte field in 16-bit units, short enough in 8-bit ones, so
// the two forms differ in more than their width.
const std::u16string kVolumeName = u"ABCDEFGHIJKLMNOPQRST";
constexpr int64_t kBlock = 2048;
constexpr int64_t kSequenceBlock = 32;

// Expected maps, from ECMA-167 3/10.7 and OSTA UDF 2.2.8-2.2.10.
Bytes MapBytes(size_t size, const std::vector<Field>& fields) {
  Bytes map(size, 0);
  // The copy does not check bounds, so a field's offset and length must lie within the size of the
  // map.
  for (const Field& field : fields) std::copy(field.bytes.begin(), field.bytes.end(), map.begin() + field.offset);
  return map;
}

// Type 1, 6 bytes long, volume sequence number 1, partition number 0.
const Bytes kType1 = {1, 6, 1, 0, 0, 0};

// The tail is taken by value because the fields that type 2 maps have in common are appended to
// it. Bytes 40 to 63 are left to the particular kind of map.
Bytes Type2(const std::string& identifier, const Bytes& revision, uint8_t osClass, std::vector<Field> tail) {
  tail.push_back({"type", 0, {2, 64}});
  // The identifier's suffix begins with the revision, low byte first, followed by the operating
  // system class.
  tail.push_back({"identifier", 4, EntityId(0, identifier, {revision[0], revision[1], osClass})});
  tail.push_back({"volume sequence number", 36, Le(1, 2)});
  return MapBytes(64, tail);
}

Bytes Virtual(const Bytes& revision, uint8_t osClass) { return Type2("*UDF Virtual Partition", revision, osClass, {}); }

// The layout's sparing tables: 312 bytes at sectors 100 and 2000.
Bytes Sparable(const Bytes& revision, uint8_t osClass, uint16_t packetLength) {
  // 312 bytes are a table of 32 entries, 56 + 32 * 8. The size belongs to the layout's fixed
  // tables and does not change with the packet length.
  return Type2("*UDF Sparable Partition", revision, osClass,
               {{"packet length", 40, Le(packetLength, 2)},
                {"tables", 42, {2}},
                {"table size", 44, Le(312, 4)},
                {"table 1", 48, Le(100, 4)},
                {"table 2", 52, Le(2000, 4)}});
}

// The layout's metadata file and mirror at partition blocks 128 and 628.
Bytes Metadata(const Bytes& revision, uint8_t osClass, uint32_t bitmap, uint32_t alignment, uint8_t flags) {
  return Type2("*UDF Metadata Partition", revision, osClass,
               {{"file", 40, Le(128, 4)},
                {"mirror", 44, Le(628, 4)},
                {"bitmap", 48, Le(bitmap, 4)},
                {"allocation unit", 52, Le(32, 4)},
                {"alignment unit", 56, Le(alignment, 2)},
                {"flags", 58, {flags}}});
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// What the descriptors must contain for one case, written out by hand instead of being derived
// from the rules, so that a wrong rule cannot confirm itself.
struct Expected {
  uint16_t version;
  // Zero in the two DVD cases, one in the others.
  uint16_t serialNumber;
  Bytes revision;
  const char* contents;
  // Goes into the flags byte of the partition contents identifier; the two DVD cases expect 2.
  uint8_t contentsFlags;
  bool spaceBitmap;
  // The write protection bits of the domain identifier: 3 for the read-only cases, 0 for the
  // writable ones.
  uint8_t domainFlags;
  // The index of a partition map, not a partition number: 1 is the metadata map, which follows the
  // map of the partition it lies in.
  uint16_t fileSetReference;
  uint32_t fileSetBlock;
  // All maps joined in the order in which they are recorded; their total size also enters the
  // descriptor's CRC length.
  Bytes maps;
  uint32_t mapCount;
  // Whether the volume name is expected with one byte for each letter instead of two.
  bool eightBit;
};

struct Case {
  const char* what;
  udf::UdfRevision revision;
  uint32_t partitionType;
  uint32_t specialMode;
  uint8_t osClass;
  Rules rules;
  bool fileSetInMetadataPartition;
  // Without the bitmap the reference is cleared, and the metadata map records 0xFFFFFFFF in its
  // place.
  bool withMetadataBitmap;
  bool duplicateMetadata;
  Expected expected;
};

// Revisions as recorded, low byte first: 2.01 is 0x0201 and becomes 01 02. These and the type 1
// map have to stay above the cases, which copy them while the file's objects are initialised from
// top to bottom.
const Bytes k102 = {0x02, 0x01}, k150 = {0x50, 0x01}, k201 = {0x01, 0x02}, k250 = {0x50, 0x02}, k260 = {0x60, 0x02};

// Later tests pick cases by index: 1 for the space bitmap, 2 and 6 for sparing, 4 and 5 for
// metadata, 7 for the plain DVD-Video name. A new case therefore belongs at the end.
const Case kCases[] = {
    {"1.02 physical, read-only", udf::kUdf102, udf::kPartitionPhysical, udf::kModeNone, 0,
     {.makeWritable = false, .accessType = 1}, false, false, false,
     {2, 1, k102, "+NSR02", 0, false, 3, 0, 28, kType1, 1, false}},
    {"2.01 physical, rewritable with a space bitmap", udf::kUdf201, udf::kPartitionPhysical, udf::kModeNone, 5,
     {.makeWritable = true, .accessType = 3, .usesSpaceBitmap = true}, false, false, false,
     {3, 1, k201, "+NSR03", 0, true, 0, 0, 28, kType1, 1, false}},
    {"1.50 sparable", udf::kUdf150, udf::kPartitionSparable, udf::kModeNone, 0,
     {.makeWritable = true, .accessType = 3, .usesSpaceBitmap = true, .sparingPacketLength = 32}, false, false, false,
     {2, 1, k150, "+NSR02", 0, true, 0, 0, 28, Sparable(k150, 0, 32), 1, false}},
    {"2.01 virtual", udf::kUdf201, udf::kPartitionVirtual, udf::kModeNone, 5,
     {.makeWritable = true, .accessType = 2}, false, false, false,
     {3, 1, k201, "+NSR03", 0, false, 0, 0, 28, Join({kType1, Virtual(k201, 5)}), 2, false}},
    {"2.50 read-only with metadata, no metadata bitmap", udf::kUdf250, udf::kPartitionPhysical, udf::kModeNone, 5,
     {.accessType = 1, .usesMetadataPartition = true, .allocationUnitSize = 32, .alignmentUnitSize = 32}, true, false, true,
     {3, 1, k250, "+NSR03", 0, false, 3, 1, 20, Join({kType1, Metadata(k250, 5, 0xFFFFFFFF, 32, 1)}), 2, false}},
    {"2.60 overwritable with metadata and its bitmap", udf::kUdf260, udf::kPartitionPhysical, udf::kModeNone, 5,
     {.makeWritable = true, .accessType = 4, .usesSpaceBitmap = true, .usesMetadataPartition = true,
      .allocationUnitSize = 32, .alignmentUnitSize = 16},
     true, true, false,
     {3, 1, k260, "+NSR03", 0, true, 0, 1, 20, Join({kType1, Metadata(k260, 5, 129, 16, 0)}), 2, false}},
    {"2.60 sparable with metadata", udf::kUdf260, udf::kPartitionSparable, udf::kModeNone, 5,
     {.makeWritable = true, .accessType = 4, .usesSpaceBitmap = true, .usesMetadataPartition = true,
      .sparingPacketLength = 16, .allocationUnitSize = 32, .alignmentUnitSize = 32},
     true, true, true,
     {3, 1, k260, "+NSR03", 0, true, 0, 1, 20, Join({Sparable(k260, 5, 16), Metadata(k260, 5, 129, 32, 1)}), 2, false}},
    {"2.01 DVD-Video, plain names", udf::kUdf201, udf::kPartitionPhysical, udf::kModeDVDVideo, 0,
     {.accessType = 1, .keepsPlainName = true}, false, false, false,
     {3, 0, k201, "+NSR03", 2, false, 3, 0, 28, kType1, 1, true}},
    {"1.02 DVD+VR", udf::kUdf102, udf::kPartitionPhysical, udf::kModeDVDPlusVR, 0,
     {.accessType = 1, .keepsPlainName = true}, false, false, false,
     {2, 0, k102, "+NSR02", 2, false, 3, 0, 28, kType1, 1, true}},
};

// The recording time is local time; the zone is fixed so that the timestamp's offset is known.
class CFSStructureVDSInZone : public TimeZoneTest {
 protected:
  // The base fixture is set up first and torn down last, so that the fixed zone and the cleared
  // error list lie within its work.
  void SetUp() override {
    TimeZoneTest::SetUp();
    UseZone("Asia/Kolkata");
    ERRMyList()->RemoveAll();
  }
  void TearDown() override {
    ERRMyList()->RemoveAll();
    TimeZoneTest::TearDown();
  }
};

// A sequence over the volume layout, as the creator builds it for one case.
struct Sequence {
  // The name buffer is given a pointer into the bytes of the name, so the name must be declared,
  // and thereby built, before it.
  explicit Sequence(const Case& c, int64_t blockSize = kBlock)
      : layout(blockSize), name(BigEndianUnits(kVolumeName)), nameBuffer(name.data(), static_cast<uint32_t>(name.size()), 1) {
    fields.revision = c.revision;
    fields.partitionType = c.partitionType;
    fields.specialMode = c.specialMode;
    references = layout.References();
    // Both file sets exist in the layout; the case decides which one the sequence points at, and
    // with it the partition reference and the block that are expected.
    if (c.fileSetInMetadataPartition) references.fileSet = layout.metadataFileSet;
    // A null reference is how the sequence learns that there is no metadata bitmap file.
    if (!c.withMetadataBitmap) references.metadataBitmapFile = nullptr;
    rules = c.rules;
    osClass = c.osClass;
    duplicate = c.duplicateMetadata;
  }
  // Builds a new sequence from the references, rules and partition as they are at the time of the
  // call. Tests that change any of these have to do so before placing it. Two calls give two
  // sequences over the same layout, as the main and the reserve one are.
  udf::CFSStructureVDS* Place(int64_t block) {
    return layout.Place(new udf::CFSStructureVDS(&fields, rules, CPortableTime(2014, 9, 28, 12, 34, 56, -1), osClass,
                                                 &nameBuffer, references, layout.partition.get(), duplicate),
                        block);
  }
  Bytes Write(udf::CFSStructureVDS* sequence) {
    RecordingReceiver receiver;
    EXPECT_TRUE(sequence->Write(layout.tree, receiver, layout.blockSize));
    // Six descriptors are written, but the receiver gets all 16 blocks in a single call, and the
    // length must match the size reported to the tree.
    EXPECT_EQ(receiver.chunks, std::vector<int64_t>{16 * layout.blockSize}) << "one call of 16 blocks";
    return receiver.GetBuffer();
  }

  VolumeLayout layout;
  // Kept as a member because the name buffer refers to these bytes for as long as a sequence may
  // be written.
  Bytes name;
  CConstFileSystemNameBuffer nameBuffer;
  udf::RevisionFields fields;
  udf::CFSStructureVDS::References references;
  Rules rules;
  uint8_t osClass = 0;
  bool duplicate = false;
};

// The volume name as it must appear in a field of n bytes, cut to what fits there.
Bytes Identifier(size_t n, bool eightBit) {
  if (eightBit) return DString8(n, std::string(kVolumeName.begin(), kVolumeName.end()));
  // One byte goes to the compression identifier and one to the length at the end, and each letter
  // takes two. In 32 bytes (32 - 2) / 2 = 15 letters remain, and 128 bytes have room for all
  // twenty.
  return DString16(n, kVolumeName.substr(0, (n - 2) / 2));
}

// The packed time has the DOS form, with the date in the high half: (2014 - 1980) * 512 + 9 * 32 +
// 28 is 0x453C, and 12 * 2048 + 34 * 32 + 56 / 2 is 0x645C. The first two bytes of the timestamp,
// 0x114A, are type 1 for local time and 0x14A = 330 minutes, which is the offset of +5:30.
void ExpectPrimary(const unsigned char* d, const Case& c) {
  const Expected& e = c.expected;
  // The tag is given as identifier, version, serial number, block and CRC length. 496 is a
  // descriptor of 512 bytes without its 16-byte tag.
  ExpectTag(d, {1, e.version, e.serialNumber, kSequenceBlock, 496});
  // ECMA-167 3/10.1; the volume set identifier is the packed recording time and its complement
  // (2014-09-28 12:34:56 packs to 0x453C645C); the timestamp is local time at +5:30.
  ExpectFields(d, 16, kBlock,
               {{"volume identifier", 24, Identifier(32, e.eightBit)},
                {"volume sequence number", 56, Le(1, 2)},
                {"maximum volume sequence number", 58, Le(1, 2)},
                {"interchange level", 60, Le(2, 2)},
                {"maximum interchange level", 62, Le(2, 2)},
                {"character set list", 64, Le(1, 4)},
                {"maximum character set list", 68, Le(1, 4)},
                {"volume set identifier", 72, DString8(128, "453C645CBAC39BA3")},
                {"descriptor character set", 200, Cs0()},
                {"explanatory character set", 264, Cs0()},
                {"recording date and time", 376, {0x4A, 0x11, 0xDE, 0x07, 9, 28, 12, 34, 56, 0, 0, 0}},
                {"implementation identifier", 388, EntityId(0, "*Vexa", {c.osClass})}});
}

void ExpectImplementationUse(const unsigned char* d, const Case& c) {
  const Expected& e = c.expected;
  // Each descriptor takes a block of its own, so the tag location rises by one from descriptor to
  // descriptor.
  ExpectTag(d, {4, e.version, e.serialNumber, kSequenceBlock + 1, 496});
  // ECMA-167 3/10.4 with the LV Info of OSTA UDF 2.2.7.
  ExpectFields(d, 16, kBlock,
               {{"volume descriptor sequence number", 16, Le(1, 4)},
                {"implementation identifier", 20, EntityId(0, "*UDF LV Info", {e.revision[0], e.revision[1], c.osClass})},
                {"LVI charset", 52, Cs0()},
                {"logical volume identifier", 116, Identifier(128, e.eightBit)},
                {"implementation id", 352, EntityId(0, "*Vexa", {c.osClass})}});
}

void ExpectPartition(const unsigned char* d, const Case& c) {
  const Expected& e = c.expected;
  ExpectTag(d, {5, e.version, e.serialNumber, kSequenceBlock + 2, 496});
  // ECMA-167 3/10.5: partition 0 over sectors 272 to 1271; the space bitmap (3000 bytes at
  // partition block 1) in the partition header of 4/14.3.
  std::vector<Field> fields = {{"volume descriptor sequence number", 16, Le(2, 4)},
                               {"partition flags", 20, Le(1, 2)},
                               {"partition contents", 24, EntityId(e.contentsFlags, e.contents)},
                               {"access type", 184, Le(c.rules.accessType, 4)},
                               {"partition starting location", 188, Le(272, 4)},
                               {"partition length", 192, Le(1000, 4)},
                               {"implementation identifier", 196, EntityId(0, "*Vexa", {c.osClass})}};
  // The layout's bitmap has 3000 bytes, and the extent is recorded in whole blocks: 2 * 2048 =
  // 4096. Cases without a bitmap leave both fields out of the list.
  if (e.spaceBitmap) {
    fields.push_back({"unallocated space bitmap length", 64, Le(4096, 4)});
    fields.push_back({"unallocated space bitmap position", 68, Le(1, 4)});
  }
  ExpectFields(d, 16, kBlock, fields);
}

void ExpectLogicalVolume(const unsigned char* d, const Case& c) {
  const Expected& e = c.expected;
  // The descriptor ends with its maps, so the CRC length grows with them. They start at byte 440,
  // which is 424 behind the tag: 430 for a single type 1 map and 494 when a 64-byte map follows
  // it.
  ExpectTag(d, {6, e.version, e.serialNumber, kSequenceBlock + 3, static_cast<uint16_t>(424 + e.maps.size())});
  // ECMA-167 3/10.6: the file set descriptor (one block) as a long allocation descriptor, the
  // integrity sequence (two blocks at 64), then the maps.
  ExpectFields(d, 16, kBlock,
               {{"volume descriptor sequence number", 16, Le(3, 4)},
                {"descriptor character set", 20, Cs0()},
                {"logical volume identifier", 84, Identifier(128, e.eightBit)},
                {"logical block size", 212, Le(2048, 4)},
                {"domain identifier", 216, EntityId(0, "*OSTA UDF Compliant", {e.revision[0], e.revision[1], e.domainFlags})},
                {"file set extent length", 248, Le(2048, 4)},
                {"file set block", 252, Le(e.fileSetBlock, 4)},
                {"file set partition reference", 256, Le(e.fileSetReference, 2)},
                {"map table length", 264, Le(e.maps.size(), 4)},
                {"number of partition maps", 268, Le(e.mapCount, 4)},
                {"implementation identifier", 272, EntityId(0, "*Vexa", {c.osClass})},
                {"integrity sequence length", 432, Le(4096, 4)},
                {"integrity sequence location", 436, Le(64, 4)},
                {"partition maps", 440, e.maps}});
}

void ExpectSequenceEnd(const unsigned char* usd, const unsigned char* td, const Case& c) {
  const Expected& e = c.expected;
  // ECMA-167 3/10.8 without allocation descriptors, 3/10.9.
  ExpectTag(usd, {7, e.version, e.serialNumber, kSequenceBlock + 4, 8});
  // With no allocation descriptors the unallocated space descriptor ends after 24 bytes, which
  // leaves 8 for the CRC. Its sequence number is 4, after 1 to 3 in the descriptors before it.
  ExpectFields(usd, 16, kBlock, {{"volume descriptor sequence number", 16, Le(4, 4)}});
  ExpectTag(td, {8, e.version, e.serialNumber, kSequenceBlock + 5, 496});
  ExpectFields(td, 16, kBlock, {});
}

TEST_F(CFSStructureVDSInZone, WritesSixDescriptorsInTheirBlocks) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Sequence sequence(c);
    udf::CFSStructureVDS* vds = sequence.Place(kSequenceBlock);
    EXPECT_EQ(vds->GetName(), L"Volume Descriptor Sequence");
    EXPECT_EQ(vds->GetSize(sequence.layout.tree, kBlock), 16 * kBlock);
    const Bytes bytes = sequence.Write(vds);
    // Fatal, because the checks below index up to the last block.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(16 * kBlock));
    ExpectPrimary(&bytes[0], c);
    ExpectImplementationUse(&bytes[kBlock], c);
    ExpectPartition(&bytes[2 * kBlock], c);
    ExpectLogicalVolume(&bytes[3 * kBlock], c);
    ExpectSequenceEnd(&bytes[4 * kBlock], &bytes[5 * kBlock], c);
    // Blocks 6 to 15 belong to the sequence but hold no descriptor.
    ExpectFields(&bytes[6 * kBlock], 0, 10 * kBlock, {});
    // A successful write leaves no entry behind, which also keeps one case from affecting the
    // next.
    EXPECT_EQ(ERRMyList()->GetCount(), 0u);
  }
}

TEST_F(CFSStructureVDSInZone, MainAndReserveDifferOnlyInTheirLocations) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Sequence sequence(c);
    udf::CFSStructureVDS* main = sequence.Place(kSequenceBlock);
    // The reserve sequence follows directly behind the 16 blocks of the main one.
    udf::CFSStructureVDS* reserve = sequence.Place(kSequenceBlock + 16);
    Bytes mainBytes = sequence.Write(main);
    Bytes reserveBytes = sequence.Write(reserve);
    for (uint32_t i = 0; i < 6; ++i) {
      unsigned char* m = &mainBytes[i * kBlock];
      unsigned char* r = &reserveBytes[i * kBlock];
      EXPECT_EQ(Le32(m + 12), kSequenceBlock + i);
      EXPECT_EQ(Le32(r + 12), kSequenceBlock + 16 + i);
      // The location is part of the tag, so the tag checksum changes with it. The CRC covers what
      // lies behind the tag and stays the same. This check has to run before the bytes are
      // cleared.
      EXPECT_EQ(r[4], ReferenceTagChecksum(r));
      // Blanks the checksum and the location in both copies; after that the two sequences have to
      // be equal in every byte.
      for (unsigned char* d : {m, r}) {
        d[4] = 0;
        std::fill(d + 12, d + 16, 0);
      }
    }
    EXPECT_EQ(mainBytes, reserveBytes);
  }
}

TEST_F(CFSStructureVDSInZone, AnIdentifierThatEightBitsCannotHoldStaysSixteenBit) {
  Sequence sequence(kCases[7]);  // DVD-Video, plain names asked for
  // The first letter is U+0141, which is above 0xFF and has no 8-bit form. One such letter is
  // enough to keep the whole name in 16-bit units, although the rules ask for a plain name.
  const Bytes name = BigEndianUnits(u"\u0141ODZ");
  CConstFileSystemNameBuffer nameBuffer(name.data(), static_cast<uint32_t>(name.size()), 1);
  // Built by hand, as Place would use the sequence's own name. The name and its buffer are locals
  // that stay alive until after the write.
  auto* vds = sequence.layout.Place(new udf::CFSStructureVDS(&sequence.fields, sequence.rules, CPortableTime(0), 0,
                                                             &nameBuffer, sequence.references, sequence.layout.partition.get(), false),
                                    kSequenceBlock);
  const Bytes bytes = sequence.Write(vds);
  EXPECT_EQ(Bytes(&bytes[24], &bytes[56]), DString16(32, u"\u0141ODZ"));
  EXPECT_EQ(Bytes(&bytes[3 * kBlock + 84], &bytes[3 * kBlock + 212]), DString16(128, u"\u0141ODZ"));
}

TEST_F(CFSStructureVDSInZone, WithoutAVolumeIdentifierTheIdentifiersStayZero) {
  Sequence sequence(kCases[1]);
  // The null pointer stands for a volume without a name. The three identifier fields in the
  // primary, implementation use and logical volume descriptors must then be zero throughout,
  // without even a compression identifier.
  auto* vds = sequence.layout.Place(new udf::CFSStructureVDS(&sequence.fields, sequence.rules, CPortableTime(0), 5, nullptr,
                                                             sequence.references, sequence.layout.partition.get(), false),
                                    kSequenceBlock);
  const Bytes bytes = sequence.Write(vds);
  EXPECT_EQ(Bytes(&bytes[24], &bytes[56]), Bytes(32, 0));
  EXPECT_EQ(Bytes(&bytes[kBlock + 116], &bytes[kBlock + 244]), Bytes(128, 0));
  EXPECT_EQ(Bytes(&bytes[3 * kBlock + 84], &bytes[3 * kBlock + 212]), Bytes(128, 0));
}

TEST_F(CFSStructureVDSInZone, AMissingStructureTheRulesNeedFailsTheWriteQuietly) {
  struct Missing {
    const char* what;
    // Picks a case whose rules call for the structure that is dropped; in a case that did not need
    // it, the write would succeed.
    size_t caseIndex;
    void (*drop)(udf::CFSStructureVDS::References&);
  } const cases[] = {
      {"space bitmap", 1, [](udf::CFSStructureVDS::References& r) { r.spaceBitmap = nullptr; }},
      {"sparing table 1", 2, [](udf::CFSStructureVDS::References& r) { r.sparingTable1 = nullptr; }},
      {"sparing table 2", 6, [](udf::CFSStructureVDS::References& r) { r.sparingTable2 = nullptr; }},
      {"metadata file", 4, [](udf::CFSStructureVDS::References& r) { r.metadataFile = nullptr; }},
      {"metadata mirror", 5, [](udf::CFSStructureVDS::References& r) { r.metadataMirrorFile = nullptr; }},
  };
  for (const Missing& m : cases) {
    Sequence sequence(kCases[m.caseIndex]);
    // The reference is cleared before the sequence is placed, because Place passes the references
    // on to the constructor.
    m.drop(sequence.references);
    udf::CFSStructureVDS* vds = sequence.Place(kSequenceBlock);
    RecordingReceiver receiver;
    // The constructor accepts the gap and the write reports it by its return value, with no fault,
    // no data and no entry in the error list.
    EXPECT_FALSE(vds->Write(sequence.layout.tree, receiver, kBlock)) << m.what;
    EXPECT_TRUE(receiver.chunks.empty()) << m.what;
    EXPECT_EQ(ERRMyList()->GetCount(), 0u) << m.what;
  }
}

TEST_F(CFSStructureVDSInZone, RefusesWhatTheRevisionCannotCarryWhileTheLayoutIsBuilt) {
  struct Refusal {
    const char* what;
    udf::UdfRevision revision;
    uint32_t partitionType;
    bool metadata;
    // The message without its ending; the place where it was raised is appended in the check
    // below.
    std::string fault;
  } const cases[] = {
      {"sparable at 1.02", udf::kUdf102, udf::kPartitionSparable, false,
       "UDF 1.02 cannot carry a sparable partition (it needs UDF 1.50 or later)"},
      {"virtual at 1.02", udf::kUdf102, udf::kPartitionVirtual, false,
       "UDF 1.02 cannot carry a virtual partition (it needs UDF 1.50 or later)"},
      {"metadata at 2.01", udf::kUdf201, udf::kPartitionPhysical, true, "a metadata partition needs UDF 2.50 or later"},
      {"metadata in a virtual partition", udf::kUdf260, udf::kPartitionVirtual, true,
       "a metadata partition cannot lie in a virtual partition"},
  };
  for (const Refusal& r : cases) {
    Sequence sequence(kCases[0]);
    // Case 0, a plain physical partition at 1.02, is the starting point, and its fields are
    // overwritten before the sequence is placed.
    sequence.fields.revision = r.revision;
    sequence.fields.partitionType = r.partitionType;
    sequence.rules.usesMetadataPartition = r.metadata;
    // The ending of the message names the constructor, so the combination is refused as soon as
    // the sequence is created and no write is needed to find it.
    EXPECT_EQ(LayoutFaultOf([&] { sequence.Place(kSequenceBlock); }, L"CFSStructureVDS"),
              r.fault + " at CFSStructureVDS::CFSStructureVDS()")
        << r.what;
  }
}

TEST_F(CFSStructureVDSInZone, RefusesASequenceWithoutWhatItAlwaysPointsAt) {
  struct Refusal {
    const char* what;
    // Null for the first case, where the fields pointer itself is withheld and nothing in the
    // references has to be dropped.
    void (*drop)(Sequence&);
  } const cases[] = {
      {"no revision fields", nullptr},
      {"no logical volume integrity extent", [](Sequence& s) { s.references.integrityExtent = nullptr; }},
      {"no file set descriptor", [](Sequence& s) { s.references.fileSet = nullptr; }},
  };
  for (const Refusal& r : cases) {
    Sequence sequence(kCases[0]);
    const udf::RevisionFields* fields = &sequence.fields;
    if (r.drop) {
      r.drop(sequence);
    } else {
      fields = nullptr;
    }
    EXPECT_EQ(LayoutFaultOf(
                  [&] {
                    // The object is a temporary that is never placed in the tree; constructing it
                    // is all that has to fail.
                    udf::CFSStructureVDS(fields, sequence.rules, CPortableTime(0), 0, nullptr, sequence.references,
                                         sequence.layout.partition.get(), false);
                  },
                  L"CFSStructureVDS"),
              std::string(r.what) + " at CFSStructureVDS::CFSStructureVDS()");
  }
  // The partition is an argument of its own and not one of the references, so it is tested apart
  // from the table above.
  Sequence sequence(kCases[0]);
  EXPECT_EQ(LayoutFaultOf(
                [&] {
                  udf::CFSStructureVDS(&sequence.fields, sequence.rules, CPortableTime(0), 0, nullptr, sequence.references,
                                       nullptr, false);
                },
                L"CFSStructureVDS"),
            "no partition at CFSStructureVDS::CFSStructureVDS()");
}

TEST_F(CFSStructureVDSInZone, RefusesBlocksBeyondThirtyTwoBits) {
  // The first block number that a 32-bit field cannot hold. The arrangements receive it as a
  // parameter, since lambdas used as plain function pointers cannot capture it.
  const int64_t beyond = int64_t{1} << 32;
  struct Refusal {
    const char* what;
    void (*arrange)(Sequence&, int64_t beyond);
    // For the first case this is 2^32 - 3. The terminating descriptor is the sixth, 5 blocks
    // further on, at 4294967298. The fourth is already out of range at 2^32, yet the message names
    // the last, whose block is the highest and whose check covers the others.
    int64_t sequenceBlock;
    std::string fault;
  } const cases[] = {
      {"the sequence's last descriptor", [](Sequence&, int64_t) {}, beyond - 3,
       "block of the terminating descriptor 4294967298 does not fit in 32 bits"},
      {"the second sparing table",
       [](Sequence& s, int64_t far) {
         // The table is placed 7 blocks past the limit, so the message must show 4294967296 + 7 =
         // 4294967303.
         s.references.sparingTable2 = s.layout.Place(new SizedStructure(312), far + 7);
       },
       kSequenceBlock, "block of sparing table 2 4294967303 does not fit in 32 bits"},
      {"the partition start",
       [](Sequence& s, int64_t far) {
         auto* start = s.layout.Place(new SizedStructure(0), far);
         auto* end = s.layout.Place(new SizedStructure(0), far + 10);
         // Replaces the layout's partition by one whose start sector is exactly 2^32. It has to
         // happen before the sequence is placed, because Place passes the partition's pointer to
         // the constructor.
         s.layout.partition = boost::make_shared<udf::PhysicalPartition>(0, start, end, &s.layout.tree, kBlock);
       },
       kSequenceBlock, "partition start sector 4294967296 does not fit in 32 bits"},
  };
  for (const Refusal& r : cases) {
    Sequence sequence(kCases[2]);  // sparable, so that the sparing tables are read
    r.arrange(sequence, beyond);
    // Placing still works: block numbers are looked at only when the sequence is written, as the
    // ending of the expected message shows.
    udf::CFSStructureVDS* vds = sequence.Place(r.sequenceBlock);
    RecordingReceiver receiver;
    EXPECT_EQ(LayoutFaultOf([&] { vds->Write(sequence.layout.tree, receiver, kBlock); }, L"CFSStructureVDS"),
              r.fault + " at CFSStructureVDS::Write()")
        << r.what;
    // The range checks come before any output, so the receiver is not left with part of a
    // sequence.
    EXPECT_TRUE(receiver.chunks.empty()) << r.what;
  }
}

TEST_F(CFSStructureVDSInZone, ABlockSmallerThanADescriptorFailsAtThePrimaryDescriptor) {
  // A block of 256 bytes cannot hold a descriptor of 512.
  Sequence sequence(kCases[0], 256);
  udf::CFSStructureVDS* vds = sequence.Place(kSequenceBlock);
  RecordingReceiver receiver;
  EXPECT_FALSE(vds->Write(sequence.layout.tree, receiver, 256));
  EXPECT_TRUE(receiver.chunks.empty());
  // Unlike a missing structure, this failure leaves an entry in the error list, and exactly one,
  // as the write stops at the first descriptor.
  EXPECT_EQ(ErrorLines(*ERRMyList()), std::vector<int32_t>{404});
}

}  // namespace
