/*
 * Builds an anchor descriptor for three UDF revisions, updates it and compares its 512 bytes with
 * the tag and extent fields expected at fixed offsets. The single length argument has to reach
 * both the main and the reserve extent.
 */
#include <gtest/gtest.h>

#include "support/DescriptorFields.h"
#include "udf/descriptors/CUDF_AnchorVolumeDescriptor.h"
#include "udf/descriptors/DescriptorTagRules.h"

namespace {

TEST(CUDF_AnchorVolumeDescriptor, PointsAtBothSequencesWithOneLength) {
  struct Case {
    udf::UdfRevision revision;
    uint16_t version;
    int serialFlag;
    uint32_t own, main, reserve, length;
  } const cases[] = {
      {udf::kUdf102, 2, 0, 256, 32, 48, 0x8000},
      {udf::kUdf201, 3, 1, 0x12345678, 0x01020304, 0xFFFFFFF0, 0x10000},
      {udf::kUdf260, 3, 0, 0xFFFFFFFF, 0, 1, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "revision " << std::hex << c.revision.GetValue());
    CUDF_AnchorVolumeDescriptor anchor(c.own, c.main, c.reserve, c.length, c.serialFlag);
    anchor.SetVersion(udf::GetDescriptorVersion(c.revision));
    const Bytes bytes = UpdatedBytes(anchor);
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_TRUE(anchor.Verify());
    // The CRC covers 512 - 16 = 496 bytes, all that follows the tag. A non-zero serialFlag turns
    // the tag serial number from 1 into 0, as in the second case.
    ExpectTag(bytes.data(), {2, c.version, static_cast<uint16_t>(c.serialFlag ? 0 : 1), c.own, 496});
    // ECMA-167 3/10.2.
    ExpectFields(bytes.data(), 16, 512,
                 {{"main extent length", 16, Le(c.length, 4)},
                  {"main extent location", 20, Le(c.main, 4)},
                  {"reserve extent length", 24, Le(c.length, 4)},
                  {"reserve extent location", 28, Le(c.reserve, 4)}});
  }
}

}  // namespace
