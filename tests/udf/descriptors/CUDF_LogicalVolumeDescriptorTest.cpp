/*
 * Checks the logical volume descriptor: 440 fixed bytes followed by a table of partition maps.
 * MakeFilled sets the fixed fields and FixedFields lists what they should look like, while the
 * maps are added by each test. The map operations have to keep the map count, the table length,
 * the descriptor size and the CRC length in step. A map that cannot be serialised shows what is
 * left after a failed append.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "support/DescriptorFields.h"
#include "udf/descriptors/CUDF_LogicalVolumeDescriptor.h"
#include "udf/descriptors/CUDF_Type2VirtualPartitionMap.h"
#include "udf/descriptors/DString.h"
#include "udf/descriptors/DescriptorTagRules.h"
#include "udf/descriptors/EntityIdentifier.h"

namespace {

const Bytes kType1Map = {1, 6, 1, 0, 0, 0};

CUDF_LogicalVolumeDescriptor MakeFilled(udf::UdfRevision revision, bool writable) {
  // writable decides the domain flags: false is expected to give 3 and true 0.
  CUDF_LogicalVolumeDescriptor lvd(5, writable, 0);
  lvd.SetVersion(udf::GetDescriptorVersion(revision));
  lvd.SetTagLocation(35);
  udf::LogicalVolumeDescriptorBody& body = lvd.GetBody();
  body.volumeDescriptorSequenceNumber = 3;
  const Bytes name = BigEndianUnits(u"Volume");
  // The count is 6 characters. False as the last argument keeps 16 bits per character, which is
  // why FixedFields expects the name through DString16.
  udf::MakeDString(name.data(), 6, body.logicalVolumeIdentifier, sizeof body.logicalVolumeIdentifier, false);
  body.logicalBlockSize = 2048;
  udf::SetIdentifierRevision(revision, body.domainIdentifier);
  body.fileSetDescriptorExtentLength = 2048;
  body.fileSetDescriptorLogicalBlockNumber = 0x20;
  body.fileSetDescriptorPartitionReferenceNumber = 1;
  // The field is split into a length and a location, which are expected at 432 and 436, just
  // before the map table at 440.
  body.integritySequenceExtent.length = 0x2000;
  body.integritySequenceExtent.location = 64;
  return lvd;
}

// Lists only fields in front of the map table. The caller passes in the table length and map count
// and appends the entries for its own maps.
std::vector<Field> FixedFields(const Bytes& revision, uint8_t domainFlags, uint32_t mapTableLength, uint32_t maps) {
  // ECMA-167 3/10.6, the contents use a long allocation descriptor (4/14.14.2) as OSTA UDF
  // asks.
  return {{"volume descriptor sequence number", 16, Le(3, 4)},
          {"descriptor character set", 20, Cs0()},
          {"logical volume identifier", 84, DString16(128, u"Volume")},
          {"logical block size", 212, Le(2048, 4)},
          {"domain identifier", 216, EntityId(0, "*OSTA UDF Compliant", {revision[0], revision[1], domainFlags})},
          {"file set extent length", 248, Le(2048, 4)},
          {"file set block", 252, Le(0x20, 4)},
          {"file set partition reference", 256, Le(1, 2)},
          {"map table length", 264, Le(mapTableLength, 4)},
          {"number of partition maps", 268, Le(maps, 4)},
          {"implementation identifier", 272, EntityId(0, "*Vexa", {5})},
          {"integrity sequence extent length", 432, Le(0x2000, 4)},
          {"integrity sequence extent location", 436, Le(64, 4)}};
}

TEST(CUDF_LogicalVolumeDescriptor, FieldsAndMapsSitAtTheirEcmaOffsets) {
  struct Case {
    udf::UdfRevision revision;
    uint16_t version;
    Bytes revisionBytes;
    bool writable;
    uint8_t domainFlags;
  } const cases[] = {
      {udf::kUdf102, 2, {0x02, 0x01}, false, 3},
      {udf::kUdf201, 3, {0x01, 0x02}, true, 0},
      {udf::kUdf260, 3, {0x60, 0x02}, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "revision " << std::hex << c.revision.GetValue());
    CUDF_LogicalVolumeDescriptor lvd = MakeFilled(c.revision, c.writable);
    // The order of the two calls is the order in the table: 6 bytes at 440, then 64 bytes at 446,
    // 70 in all.
    ASSERT_TRUE(lvd.SetType1Map());
    ASSERT_TRUE(lvd.AddVirtualMap(5, c.revision));
    const Bytes bytes = UpdatedBytes(lvd);
    ASSERT_EQ(bytes.size(), 440u + 70u);
    EXPECT_TRUE(lvd.Verify());
    // The CRC covers the fixed part behind the tag, 440 - 16 = 424 bytes, and the 70 bytes of
    // maps.
    ExpectTag(bytes.data(), {6, c.version, 1, 35, 424 + 70});
    std::vector<Field> fields = FixedFields(c.revisionBytes, c.domainFlags, 70, 2);
    // 3/10.7.2: type 1, length 6, volume 1, partition 0; then the 64-byte virtual map.
    fields.push_back({"type-1 map", 440, kType1Map});
    fields.push_back({"virtual map type and length", 446, {2, 64}});
    // The identifier starts 4 bytes into the virtual map, at 446 + 4 = 450. It is 32 bytes long,
    // which puts the volume number at 482.
    fields.push_back({"virtual map identifier", 450,
                      EntityId(0, "*UDF Virtual Partition", {c.revisionBytes[0], c.revisionBytes[1], 5})});
    fields.push_back({"virtual map volume", 482, Le(1, 2)});
    ExpectFields(bytes.data(), 16, bytes.size(), fields);
  }
}

// Each case runs a short series of map calls on an empty table. SetType1Map called twice leaves
// one map, and AddSparableMap takes the place of a type 1 map, while AddMetadataMap and
// AddVirtualMap append. A type 1 map takes 6 bytes and the others 64, so type 1 with metadata
// gives 70 and sparable with metadata 128.
TEST(CUDF_LogicalVolumeDescriptor, MapOperationsKeepCountAndLength) {
  struct Case {
    const char* what;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*operations)(CUDF_LogicalVolumeDescriptor&);
    uint32_t count;
    uint32_t length;
    uint8_t firstMapType;
  } const cases[] = {
      {"none", [](CUDF_LogicalVolumeDescriptor&) {}, 0, 0, 0},
      {"type 1", [](CUDF_LogicalVolumeDescriptor& l) { l.SetType1Map(); }, 1, 6, 1},
      {"type 1 twice replaces", [](CUDF_LogicalVolumeDescriptor& l) { l.SetType1Map(); l.SetType1Map(); }, 1, 6, 1},
      {"type 1 and metadata",
       [](CUDF_LogicalVolumeDescriptor& l) {
         l.SetType1Map();
         l.AddMetadataMap(1, 2, 3, true, 32, 32, 5, udf::kUdf250);
       },
       2, 70, 1},
      {"sparable replaces type 1",
       [](CUDF_LogicalVolumeDescriptor& l) {
         l.SetType1Map();
         l.AddSparableMap(1, 2, 3, 5, 32, udf::kUdf201);
       },
       1, 64, 2},
      {"sparable and metadata",
       [](CUDF_LogicalVolumeDescriptor& l) {
         l.AddSparableMap(1, 2, 3, 5, 32, udf::kUdf260);
         l.AddMetadataMap(1, 2, 3, false, 32, 32, 5, udf::kUdf260);
       },
       2, 128, 2},
      {"replace", [](CUDF_LogicalVolumeDescriptor& l) {
         l.SetType1Map();
         l.AddVirtualMap(0, udf::kUdf150);
         // Drops both maps already there, 6 + 64 bytes, and leaves only the new one of 64.
         l.ReplaceMaps(CUDF_Type2VirtualPartitionMap(0));
       },
       1, 64, 2},
  };
  for (const Case& c : cases) {
    CUDF_LogicalVolumeDescriptor lvd(0, true, 0);
    c.operations(lvd);
    EXPECT_EQ(lvd.GetMapCount(), c.count) << c.what;
    EXPECT_EQ(lvd.GetMapTableLength(), c.length) << c.what;
    const Bytes bytes = UpdatedBytes(lvd);
    ASSERT_EQ(bytes.size(), 440u + c.length) << c.what;
    EXPECT_EQ(Le32(&bytes[264]), c.length) << c.what;
    EXPECT_EQ(Le32(&bytes[268]), c.count) << c.what;
    EXPECT_EQ(Le16(&bytes[10]), 424 + c.length) << c.what;
    // Without maps the buffer ends at byte 440, so reading the first map type would go past it.
    if (c.length > 0) {
      EXPECT_EQ(bytes[440], c.firstMapType) << c.what;
    }
  }
}

// A map that cannot be serialised, as when memory runs out.
class UnserialisableMap : public CUDF_Type2VirtualPartitionMap {
 public:
  UnserialisableMap() : CUDF_Type2VirtualPartitionMap(0) {}
  // Both overloads return null, so the append fails whichever of them it calls.
  std::unique_ptr<unsigned char[]> Serialize() const override { return nullptr; }
  std::unique_ptr<unsigned char[]> Serialize(uint32_t& size) const override {
    size = 0;
    return nullptr;
  }
};

TEST(CUDF_LogicalVolumeDescriptor, AFailedAppendLeavesNoMap) {
  CUDF_LogicalVolumeDescriptor lvd(0, true, 0);
  // A map is put in first, to show that a failed append empties the whole table and does not
  // merely leave out the new map. A caller that sees false has to add its earlier maps again.
  ASSERT_TRUE(lvd.SetType1Map());
  EXPECT_FALSE(lvd.AppendMap(UnserialisableMap()));
  EXPECT_EQ(lvd.GetMapCount(), 0u);
  EXPECT_EQ(lvd.GetMapTableLength(), 0u);
  // Back to the fixed part alone, so no bytes of the type 1 map are left behind.
  EXPECT_EQ(lvd.GetSize(), 440u);
}

}  // namespace
