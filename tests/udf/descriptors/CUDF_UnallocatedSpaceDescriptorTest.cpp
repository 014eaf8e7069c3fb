/*
 * Checks two volume descriptors that carry little beyond their tag, the unallocated space
 * descriptor and the terminating descriptor, across three revisions. Both fill 512 bytes, but
 * their CRC lengths differ: the first covers just 8 bytes of body, the second all 496. In each
 * test the version and location are set before UpdatedBytes serialises the descriptor and Verify
 * checks it.
 */
#include <gtest/gtest.h>

#include "support/DescriptorFields.h"
#include "udf/descriptors/CUDF_TerminatingDescriptor.h"
#include "udf/descriptors/CUDF_UnallocatedSpaceDescriptor.h"
#include "udf/descriptors/DescriptorTagRules.h"

namespace {

struct RevisionCase {
  udf::UdfRevision revision;
  uint16_t version;
};

constexpr RevisionCase kRevisions[] = {{udf::kUdf102, 2}, {udf::kUdf201, 3}, {udf::kUdf260, 3}};

TEST(CUDF_UnallocatedSpaceDescriptor, RecordsNoExtentAndCoversEightBytes) {
  for (const RevisionCase& c : kRevisions) {
    SCOPED_TRACE(testing::Message() << "revision " << std::hex << c.revision.GetValue());
    // The constructor argument 1 gives tag serial number 0, while the 0 passed to the terminating
    // descriptor below gives 1.
    CUDF_UnallocatedSpaceDescriptor usd(1);
    usd.SetVersion(udf::GetDescriptorVersion(c.revision));
    usd.SetTagLocation(36);
    usd.GetBody().volumeDescriptorSequenceNumber = 4;
    const Bytes bytes = UpdatedBytes(usd);
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_TRUE(usd.Verify());
    // ECMA-167 3/10.8: the CRC covers the sequence number and the count of descriptors, 0.
    ExpectTag(bytes.data(), {7, c.version, 0, 36, 8});
    ExpectFields(bytes.data(), 16, 512, {{"volume descriptor sequence number", 16, Le(4, 4)},
                                         {"number of allocation descriptors", 20, Le(0, 4)}});
  }
}

TEST(CUDF_TerminatingDescriptor, IsATagAndZeros) {
  for (const RevisionCase& c : kRevisions) {
    SCOPED_TRACE(testing::Message() << "revision " << std::hex << c.revision.GetValue());
    CUDF_TerminatingDescriptor td(0);
    td.SetVersion(udf::GetDescriptorVersion(c.revision));
    td.SetTagLocation(37);
    const Bytes bytes = UpdatedBytes(td);
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_TRUE(td.Verify());
    // ECMA-167 3/10.9.
    ExpectTag(bytes.data(), {8, c.version, 1, 37, 496});
    // The list is empty because the body after the tag has no fields to name.
    ExpectFields(bytes.data(), 16, 512, {});
  }
}

}  // namespace
