#include <gtest/gtest.h>

#include "udf/settings/GeneratorParameters.h"
#include "udf/settings/HostCodeMaps.h"

namespace {

using namespace udf;

TEST(HostCodeMaps, PartitionTypesBothWays) {
  struct Case {
    uint32_t code;
    uint32_t type;
  } cases[] = {{0, kPartitionPhysical}, {1, kPartitionVirtual}, {2, kPartitionSparable}};
  for (const Case& c : cases) {
    EXPECT_EQ(PartitionTypeFromHostCode(c.code), c.type) << c.code;
    EXPECT_EQ(PartitionTypeToHostCode(c.type), c.code) << c.type;
  }
  EXPECT_EQ(PartitionTypeFromHostCode(3), kPartitionPhysical);
  EXPECT_EQ(PartitionTypeFromHostCode(0xFFFFFFFF), kPartitionPhysical);
  EXPECT_EQ(PartitionTypeToHostCode(3), 3u);
  EXPECT_EQ(PartitionTypeToHostCode(77), 3u);
}

TEST(HostCodeMaps, SpecialModesBothWays) {
  struct Case {
    uint32_t code;
    uint32_t mode;
  } cases[] = {{0, kModeNone},         {1, kModeDVDVideo}, {2, kModeDVDPlusVR},
               {3, kModeDVDMinusVR},   {4, kModeBD_VIDEO}, {6, kModeBD_VIDEO_BDR_LOW},
               {7, kModeHDDVDVideoVR}, {8, kModeUnnamed6}};
  for (const Case& c : cases) {
    EXPECT_EQ(SpecialModeFromHostCode(c.code), c.mode) << c.code;
    EXPECT_EQ(SpecialModeToHostCode(c.mode), c.code) << c.mode;
  }
  EXPECT_EQ(SpecialModeFromHostCode(5), kModeNone);
  EXPECT_EQ(SpecialModeFromHostCode(9), kModeNone);
  EXPECT_EQ(SpecialModeToHostCode(kModePseudoOverWrite), 0u);
  EXPECT_EQ(SpecialModeToHostCode(42), 0u);
}

TEST(HostCodeMaps, RevisionsBothWays) {
  for (uint32_t index = 0; index < 6; ++index)
    EXPECT_EQ(UdfRevision::FromHostIndex(index).ToHostIndex(), index) << index;
}

TEST(HostCodeMaps, MultisessionModes) {
  EXPECT_EQ(MultiSessionModeFromHostCode(0), kMultiSessionBegin);
  EXPECT_EQ(MultiSessionModeFromHostCode(1), kMultiSessionContinue);
  EXPECT_EQ(MultiSessionModeFromHostCode(2), kMultiSessionNone);
  EXPECT_EQ(MultiSessionModeFromHostCode(3), kMultiSessionNone);
}

}  // namespace
