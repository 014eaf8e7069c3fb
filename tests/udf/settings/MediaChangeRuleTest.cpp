#include <gtest/gtest.h>

#include "portable/CPortableTime.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/settings/MediaChangeRule.h"

namespace {

using udf::NeedsNewLayout;
using udf::PreparedMedium;

constexpr uint32_t kDvdR = 0x4;
constexpr uint32_t kDvdRw = 0x2;
constexpr uint32_t kDvdRam = 0x40;
constexpr uint32_t kDvdRDl = 0x8000;
constexpr uint32_t kCdR = 0x1000;
constexpr uint32_t kBdR = 0x200000;

GeneratorParameters MakeParameters(uint32_t partitionType, udf::UdfRevision revision) {
  GeneratorParameters parameters{CPortableTime()};
  parameters.sessionStart = udf::SectorAddress(100);
  parameters.totalCapacity = 5000;
  parameters.revisionFields.partitionType = partitionType;
  parameters.revisionFields.revision = revision;
  return parameters;
}

TEST(MediaChangeRule, WithoutALayoutNothingNeedsPreparingAgain) {
  EXPECT_FALSE(NeedsNewLayout(PreparedMedium{kDvdR, nullptr, false}, kDvdRDl, 7, 9));
  EXPECT_FALSE(NeedsNewLayout(PreparedMedium{kDvdR, nullptr, true}, kCdR, 0, 0));
}

TEST(MediaChangeRule, DecidesByStartLayerJumpsCapacityAndFamily) {
  const GeneratorParameters plain = MakeParameters(udf::kPartitionPhysical, udf::kUdf102);
  const GeneratorParameters sparable = MakeParameters(udf::kPartitionSparable, udf::kUdf150);
  const GeneratorParameters metadata = MakeParameters(udf::kPartitionPhysical, udf::kUdf250);
  struct Case {
    const char* what;
    const GeneratorParameters* parameters;
    bool technology;
    uint32_t keptMask;
    uint32_t newMask;
    uint32_t sessionStart;
    uint32_t capacity;
    bool again;
  } cases[] = {
      {"same medium", &plain, false, kDvdR, kDvdR, 100, 5000, false},
      {"other session start", &plain, false, kDvdR, kDvdR, 101, 5000, true},
      {"layer jumps before", &plain, false, kDvdRDl, kDvdR, 100, 5000, true},
      {"layer jumps after", &plain, false, kDvdR, kDvdRDl, 100, 5000, true},
      {"capacity without technology", &plain, false, kDvdR, kDvdR, 100, 4000, false},
      {"capacity with technology", &plain, true, kDvdR, kDvdR, 100, 4000, true},
      {"capacity of a random-writable medium", &plain, true, kDvdRam, kDvdRam, 100, 4000, false},
      {"to random-writable", &plain, false, kDvdR, kDvdRam, 100, 5000, true},
      {"from random-writable", &plain, false, kDvdRam, kDvdR, 100, 5000, true},
      {"plain layout leaves its family", &plain, false, kDvdR, kBdR, 100, 5000, false},
      {"sparable layout leaves DVD", &sparable, false, kDvdR, kCdR, 100, 5000, true},
      {"sparable layout stays with DVD", &sparable, false, kDvdR, kDvdRw, 100, 5000, false},
      {"metadata layout leaves CD", &metadata, false, kCdR, kDvdR, 100, 5000, true},
      {"metadata layout leaves BD", &metadata, false, kBdR, kDvdR, 100, 5000, true},
      {"technology leaves its family", &plain, true, kDvdR, kBdR, 100, 5000, true},
  };
  for (const Case& c : cases) {
    const PreparedMedium prepared{c.keptMask, c.parameters, c.technology};
    EXPECT_EQ(NeedsNewLayout(prepared, c.newMask, c.sessionStart, c.capacity), c.again) << c.what;
  }
}

}  // namespace
