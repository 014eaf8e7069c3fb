/*
 * Pins down two values that depend on the volume's settings: the descriptor version, chosen by
 * revision, and the serial number, chosen by special mode.
 */
#include <gtest/gtest.h>

#include "udf/descriptors/CUDF_DescriptorTag.h"
#include "udf/descriptors/DescriptorTagRules.h"
#include "udf/descriptors/RevisionFields.h"

namespace {

TEST(GetDescriptorVersion, Is2UpToRevision150And3FromRevision200) {
  struct Case {
    udf::UdfRevision revision;
    uint16_t version;
  } cases[] = {{udf::kUdf102, 2}, {udf::kUdf150, 2}, {udf::kUdf200, 3},
               {udf::kUdf201, 3}, {udf::kUdf250, 3}, {udf::kUdf260, 3}};
  for (const Case& c : cases) EXPECT_EQ(udf::GetDescriptorVersion(c.revision), c.version) << c.revision.GetValue();
}

TEST(GetTagSerialFlag, GivesSerialNumber0OnlyInDVDVideoAndDVDPlusVR) {
  struct Case {
    uint32_t specialMode;
    uint16_t serialNumber;
  } cases[] = {{udf::kModeNone, 1},
               {udf::kModeDVDVideo, 0},
               {udf::kModeDVDPlusVR, 0},
               {udf::kModeDVDMinusVR, 1},
               {udf::kModeBD_VIDEO, 1},
               {udf::kModeBD_VIDEO_BDR_LOW, 1},
               {udf::kModeUnnamed6, 1},
               {udf::kModeHDDVDVideoVR, 1},
               {udf::kModePseudoOverWrite, 1}};
  for (const Case& c : cases) {
    // The flag is judged by the serial number of a tag built with it, not by its own value, so
    // this covers GetTagSerialFlag and the tag's constructor together.
    const CUDF_DescriptorTag tag(8, 2, udf::GetTagSerialFlag(c.specialMode));
    EXPECT_EQ(tag.GetSerialNumber(), c.serialNumber) << c.specialMode;
  }
}

}  // namespace
