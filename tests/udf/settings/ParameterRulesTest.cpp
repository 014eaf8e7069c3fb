#include <gtest/gtest.h>

#include "udf/settings/ParameterRules.h"

namespace {

using namespace udf;

TEST(ParameterRules, UniqueIdsSkipTheLowSixteenOfEvery32BitRun) {
  struct Case {
    uint64_t value;
    uint64_t written;
  } cases[] = {{0, 16},
               {1, 17},
               {0xFFFFFFEF, 0xFFFFFFFF},
               {0xFFFFFFF0, 0x100000010},
               {2 * uint64_t{0xFFFFFFF0} - 1, 0x1FFFFFFFF},
               {2 * uint64_t{0xFFFFFFF0}, 0x200000010}};
  for (const Case& c : cases) {
    EXPECT_EQ(MapUniqueId(c.value), c.written) << c.value;
    EXPECT_GE(MapUniqueId(c.value) & 0xFFFFFFFF, 16u) << c.value;
  }
}

TEST(ParameterRules, RoundUpToMultiple) {
  struct Case {
    int64_t value;
    int64_t multiple;
    int64_t rounded;
  } cases[] = {{257, 16, 272}, {257, 32, 288}, {256, 32, 256}, {0, 16, 0},
               {257, 1, 257},  {5, 0, 5},      {5, -4, 5}};
  for (const Case& c : cases)
    EXPECT_EQ(RoundUpToMultiple(c.value, c.multiple), c.rounded) << c.value << " " << c.multiple;
}

TEST(ParameterRules, AccessTypeNames) {
  const wchar_t* names[] = {L"Pseudo-Overwritable", L"Read-only",    L"Write-Once",
                            L"Rewritable",          L"Overwritable", L"Unknown"};
  for (uint32_t type = 0; type < 6; ++type) EXPECT_STREQ(AccessTypeName(type), names[type]) << type;
  EXPECT_STREQ(AccessTypeName(0xFFFFFFFF), L"Unknown");
}

TEST(ParameterRules, SparePacketsAndDvdVideoModes) {
  for (uint32_t mode = 0; mode <= 8; ++mode) {
    EXPECT_EQ(GetSparePacketCount(mode), mode == kModeDVDMinusVR ? 512u : 32u) << mode;
    EXPECT_EQ(IsDvdVideoMode(mode), mode >= 1 && mode <= 3) << mode;
  }
}

TEST(ParameterRules, AddSectorAddress) {
  EXPECT_EQ(AddSectorAddress(SectorAddress(4500), 16).GetSector(), 4516);
  EXPECT_EQ(AddSectorAddress(SectorAddress(0xFFFFFFFF), 1).GetSector(), 0x100000000);
}

}  // namespace
