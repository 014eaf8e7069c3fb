/*
 * Fills a partition descriptor for four UDF revisions and checks the 512 serialised bytes against
 * the tag and field offsets of the standard. Version, tag location and contents revision go in
 * through setters, and the remaining values are written straight into the body. All of this has to
 * happen before UpdatedBytes, which produces the bytes and the checksums that Verify then looks
 * at.
 */
#include <gtest/gtest.h>

#include "support/DescriptorFields.h"
#include "udf/descriptors/CUDF_PartitionDescriptor.h"
#include "udf/descriptors/DescriptorTagRules.h"

namespace {

TEST(CUDF_PartitionDescriptor, FieldsSitAtTheirEcmaOffsets) {
  // The revision decides both the tag version and the contents identifier: up to 1.50 they are 2
  // and +NSR02, from 2.01 they are 3 and +NSR03. Protection shows up as flag value 2 in the
  // contents identifier, and the access type is varied from 1 to 4 alongside.
  struct Case {
    udf::UdfRevision revision;
    bool isProtected;
    uint16_t version;
    const char* contents;
    uint8_t contentsFlags;
    uint32_t accessType;
  } const cases[] = {
      {udf::kUdf102, false, 2, "+NSR02", 0, 1},
      {udf::kUdf150, true, 2, "+NSR02", 2, 2},
      {udf::kUdf201, true, 3, "+NSR03", 2, 3},
      {udf::kUdf260, false, 3, "+NSR03", 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "revision " << std::hex << c.revision.GetValue());
    CUDF_PartitionDescriptor pd(5, c.isProtected, 0);
    pd.SetVersion(udf::GetDescriptorVersion(c.revision));
    pd.SetTagLocation(34);
    pd.SetContentsRevision(c.revision);
    // A reference into the descriptor, so these assignments change pd itself.
    udf::PartitionDescriptorBody& body = pd.GetBody();
    body.volumeDescriptorSequenceNumber = 2;
    body.accessType = c.accessType;
    body.partitionStartingLocation = 272;
    body.partitionLength = 0x00ABCDEF;
    body.partitionContentsUse.unallocatedSpaceBitmapLength = 4096;
    body.partitionContentsUse.unallocatedSpaceBitmapPosition = 7;

    const Bytes bytes = UpdatedBytes(pd);
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_TRUE(pd.Verify());
    // Tag 5, serial number 1 because the last constructor argument is 0, and a CRC length of 512 -
    // 16 = 496.
    ExpectTag(bytes.data(), {5, c.version, 1, 34, 496});
    // ECMA-167 3/10.5, the contents use holding the partition header of 4/14.3, whose second
    // short allocation descriptor is the unallocated space bitmap.
    ExpectFields(bytes.data(), 16, 512,
                 {{"volume descriptor sequence number", 16, Le(2, 4)},
                  {"partition flags: allocated", 20, Le(1, 2)},
                  {"partition number", 22, Le(0, 2)},
                  {"partition contents", 24, EntityId(c.contentsFlags, c.contents)},
                  {"unallocated space bitmap length", 64, Le(4096, 4)},
                  {"unallocated space bitmap position", 68, Le(7, 4)},
                  {"access type", 184, Le(c.accessType, 4)},
                  {"partition starting location", 188, Le(272, 4)},
                  {"partition length", 192, Le(0x00ABCDEF, 4)},
                  {"implementation identifier", 196, EntityId(0, "*Vexa", {5})}});
  }
}

}  // namespace
