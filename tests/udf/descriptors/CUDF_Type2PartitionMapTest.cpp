/*
 * Checks the three type 2 partition maps (virtual, sparable and metadata), each a fixed 64 bytes.
 * CommonFields describes the part they share and With adds the fields of one kind, so a test lists
 * only what is particular to its map. A revision has to be set before serialising to get the
 * expected identifier suffix; the checks after the loops show what each map writes without it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/DescriptorFields.h"
#include "udf/descriptors/CUDF_Type2MetadataPartitionMap.h"
#include "udf/descriptors/CUDF_Type2SparablePartitionMap.h"
#include "udf/descriptors/CUDF_Type2VirtualPartitionMap.h"

namespace {

Bytes BytesOf(const CUDF_Type2PartitionMap& map) {
  uint32_t size = 0;
  const std::unique_ptr<unsigned char[]> bytes = map.Serialize(size);
  // EXPECT and not ASSERT, because the fatal macros work only in functions returning void.
  EXPECT_EQ(size, 64u);
  return Bytes(bytes.get(), bytes.get() + size);
}

// ECMA-167 3/10.7.3 with OSTA UDF 2.2.8 to 2.2.10: type 2, length 64, the partition type
// identifier with a UDF suffix (revision, OS class), volume 1, partition 0.
std::vector<Field> CommonFields(const std::string& identifier, const Bytes& revision, uint8_t osClass) {
  // The revision is passed as bytes, low byte first, and is followed by the OS class in the
  // identifier suffix.
  return {{"partition map type", 0, {2}},
          {"partition map length", 1, {64}},
          {"partition type identifier", 4, EntityId(0, identifier, {revision[0], revision[1], osClass})},
          {"volume sequence number", 36, Le(1, 2)},
          {"partition number", 38, Le(0, 2)}};
}

// Takes the first list by value, so the caller's list stays as it was while the copy grows.
std::vector<Field> With(std::vector<Field> fields, const std::vector<Field>& more) {
  fields.insert(fields.end(), more.begin(), more.end());
  return fields;
}

struct RevisionCase {
  udf::UdfRevision revision;
  Bytes bytes;
};

// The expected bytes are written out by hand, not computed from the revision, so a swapped byte
// order shows: 1.50 is 0x0150, stored as 0x50, 0x01.
const RevisionCase kRevisions[] = {{udf::kUdf150, {0x50, 0x01}}, {udf::kUdf201, {0x01, 0x02}}, {udf::kUdf260, {0x60, 0x02}}};

TEST(CUDF_Type2VirtualPartitionMap, HasOnlyTheCommonFields) {
  for (const RevisionCase& c : kRevisions) {
    CUDF_Type2VirtualPartitionMap map(5);
    map.SetRevision(c.revision);
    const Bytes bytes = BytesOf(map);
    ExpectFields(bytes.data(), 0, 64, CommonFields("*UDF Virtual Partition", c.bytes, 5));
  }
  // The identifier starts at byte 4 and its suffix 24 bytes later, after one flag byte and 23
  // characters, which puts the revision at 28. The virtual map writes 0 there until SetRevision is
  // called.
  EXPECT_EQ(Le16(&BytesOf(CUDF_Type2VirtualPartitionMap(0))[28]), 0) << "revision before SetRevision";
}

TEST(CUDF_Type2SparablePartitionMap, NamesTwoSparingTables) {
  for (const RevisionCase& c : kRevisions) {
    // In order: table size, the two table locations, OS class and packet length. The values differ
    // from one another, so exchanged arguments would show up in the fields below.
    CUDF_Type2SparablePartitionMap map(0x1234, 0x100, 0xABCDEF01, 5, 32);
    map.SetRevision(c.revision);
    const Bytes bytes = BytesOf(map);
    // UDF 2.2.9.
    ExpectFields(bytes.data(), 0, 64,
                 With(CommonFields("*UDF Sparable Partition", c.bytes, 5),
                      {{"packet length", 40, Le(32, 2)},
                       {"number of sparing tables", 42, {2}},
                       {"size of each sparing table", 44, Le(0x1234, 4)},
                       {"location of sparing table 1", 48, Le(0x100, 4)},
                       {"location of sparing table 2", 52, Le(0xABCDEF01, 4)}}));
  }
  // Without SetRevision the sparable map records 2.01, unlike the virtual map's 0.
  EXPECT_EQ(Le16(&BytesOf(CUDF_Type2SparablePartitionMap(0, 0, 0, 0, 16))[28]), 0x0201);
}

TEST(CUDF_Type2MetadataPartitionMap, LocatesTheMetadataFiles) {
  // The duplicate setting decides the flags byte, 1 or 0. kNoBitmapFile is expected in the
  // location field unchanged, as the mark for a map with no bitmap file.
  struct Case {
    bool duplicate;
    uint32_t bitmap;
    uint8_t flags;
  } const cases[] = {{true, 130, 1}, {false, CUDF_Type2MetadataPartitionMap::kNoBitmapFile, 0}};
  for (const RevisionCase& r : kRevisions) {
    for (const Case& c : cases) {
      CUDF_Type2MetadataPartitionMap map(128, 0x12345, c.bitmap, c.duplicate, 32, 16, 5);
      map.SetRevision(r.revision);
      const Bytes bytes = BytesOf(map);
      // UDF 2.2.10.
      ExpectFields(bytes.data(), 0, 64,
                   With(CommonFields("*UDF Metadata Partition", r.bytes, 5),
                        {{"metadata file location", 40, Le(128, 4)},
                         {"metadata mirror file location", 44, Le(0x12345, 4)},
                         {"metadata bitmap file location", 48, Le(c.bitmap, 4)},
                         {"allocation unit size", 52, Le(32, 4)},
                         {"alignment unit size", 56, Le(16, 2)},
                         {"flags", 58, {c.flags}}}));
    }
  }
  // The metadata map's own default is revision 2.50.
  EXPECT_EQ(Le16(&BytesOf(CUDF_Type2MetadataPartitionMap(0, 0, 0, false, 0, 0, 0))[28]), 0x0250);
}

TEST(CUDF_Type2PartitionMap, BothSerialisationsGiveTheSameBytes) {
  CUDF_Type2SparablePartitionMap map(1, 2, 3, 4, 5);
  const std::unique_ptr<unsigned char[]> plain = map.Serialize();
  // The overload without an argument reports no length, so the fixed map size of 64 is used to
  // copy its buffer.
  EXPECT_EQ(Bytes(plain.get(), plain.get() + 64), BytesOf(map));
}

}  // namespace
