#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "kelvane/redundancy/CFSStructureKVLRedundancyData.h"
#include "kelvane/redundancy/CFSStructureKVLRedundancyMap.h"
#include "kelvane/redundancy/CKVLRedundancyFileCache.h"
#include "kelvane/redundancy/CKVLRedundancyGenerator.h"
#include "kelvane/redundancy/CKVLRedundancyMemoryCache.h"
#include "kelvane/redundancy/CKVLRedundancyNoCache.h"
#include "kelvane/redundancy/CKVLRedundancySet.h"
#include "kelvane/redundancy/KVLRedundancyPlanning.h"
#include "support/NullSerialisationProgress.h"
#include "support/RecordingReceiver.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CStructureTree.h"

using namespace udf;

namespace {

constexpr int64_t kPacket = 32768;
constexpr int64_t kBlock = 2048;

struct FactorCase {
  double factor;
  bool accepted;
  int64_t bytes;
};

class ReliabilityFactor : public ::testing::TestWithParam<FactorCase> {};

TEST_P(ReliabilityFactor, OnlyFiniteFactorsInRangeGiveBytes) {
  const FactorCase& c = GetParam();
  int64_t bytes = -1;
  EXPECT_EQ(ReliabilityBytesFor(1000, c.factor, &bytes), c.accepted) << c.factor;
  if (c.accepted) {
    EXPECT_EQ(bytes, c.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Factors, ReliabilityFactor,
    ::testing::Values(FactorCase{0.0, true, 0}, FactorCase{1.5, true, 1500},
                      FactorCase{1.2345, true, 1234}, FactorCase{1000000.0, true, 1000000000},
                      FactorCase{1000000.5, false, 0}, FactorCase{-0.5, false, 0},
                      FactorCase{std::numeric_limits<double>::quiet_NaN(), false, 0},
                      FactorCase{std::numeric_limits<double>::infinity(), false, 0},
                      FactorCase{-std::numeric_limits<double>::infinity(), false, 0}));

TEST(ReliabilityFactor, AProductBeyondSixtyFourBitsIsRefused) {
  int64_t bytes = 0;
  EXPECT_FALSE(ReliabilityBytesFor(std::numeric_limits<int64_t>::max() / 2, 4.0, &bytes));
  EXPECT_FALSE(ReliabilityBytesFor(-1, 1.0, &bytes));
}

struct ChoiceCase {
  const char* name;
  int64_t dataPackets;
  int64_t availablePackets;
  uint64_t freeTemp;
  const char* expected;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

const char* KindOf(const CKVLRedundancyWriteMode* mode) {
  if (dynamic_cast<const CKVLRedundancyMemoryCache*>(mode)) return "memory";
  if (dynamic_cast<const CKVLRedundancyFileCache*>(mode)) return "file";
  if (dynamic_cast<const CKVLRedundancyNoCache*>(mode)) return "none";
  return "null";
}

class WriteModeChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(WriteModeChoice, FollowsTheSizeOfTheReliabilityData) {
  const ChoiceCase& c = GetParam();
  CKVLRedundancyGenerator generator;
  generator.Compute(0, c.dataPackets * kPacket, c.availablePackets * kPacket, kPacket);
  CStructureTree tree(kBlock);
  const auto mode =
      ChooseRedundancyWriteMode(&generator, kPacket, kBlock, &tree, nullptr, c.freeTemp);
  EXPECT_STREQ(KindOf(mode.get()), c.expected);
}

// 512 parity packets of 32 KiB are 16 MiB exactly; 516 packets give 512 beside a map of two.
INSTANTIATE_TEST_SUITE_P(
    Sizes, WriteModeChoice,
    ::testing::Values(ChoiceCase{"ParityBelowSixteenMiB", 10000, 513, 0, "memory"},
                      ChoiceCase{"ParityOfSixteenMiB", 10000, 516, uint64_t{1} << 40, "file"},
                      ChoiceCase{"ParityWithoutRoomInTemp", 10000, 516, 512 * kPacket - 1, "none"},
                      ChoiceCase{"ParityWithJustRoomInTemp", 10000, 516, 512 * kPacket, "file"},
                      ChoiceCase{"Copies", 100, 350, uint64_t{1} << 40, "none"},
                      ChoiceCase{"NoLayout", 100, 2, uint64_t{1} << 40, "null"}),
    [](const auto& info) { return std::string(info.param.name); });

class Entries : public ::testing::Test {
 protected:
  NullSerialisationProgress progress;
  CStructureTree tree{kBlock};
  CFSStructureComposite* map = new CFSStructureComposite(&tree, L"map", &progress);
  CFSStructureComposite* backup = new CFSStructureComposite(&tree, L"backup", &progress);
  CFSStructureComposite* feature = new CFSStructureComposite(&tree, L"feature", &progress);
  CKVLRedundancySet set{map, backup, feature, kPacket};
};

// Bytes of an earlier session share the first packet; this pass never sees them.
TEST_F(Entries, ProtectionStartsAtTheFirstWholePacketOfTheSession) {
  ASSERT_TRUE(AddRedundancyEntry(set, 100 * kPacket + kBlock, 1100 * kPacket, 300 * kPacket,
                                 kBlock, &tree, &progress, nullptr, 0));
  const IKVLRedundancyGenerator& generator = *set.GetEntries()[0]->GetGenerator();
  EXPECT_EQ(generator.GetFirstDataPacket(), 101u);
  EXPECT_EQ(generator.GetProtectedPacketCount(), 999u);
  EXPECT_FALSE(AddRedundancyEntry(set, 2 * kPacket, 2 * kPacket, 300 * kPacket, kBlock, &tree,
                                  &progress, nullptr, 0));
}

TEST_F(Entries, TheMapListsEveryRowBigEndianAndTheRecordsPointAtItAndItsMirror) {
  ASSERT_TRUE(AddRedundancyEntry(set, 0, 1000 * kPacket, 300 * kPacket, kBlock, &tree, &progress,
                                 nullptr, 0));
  tree.reparent(nullptr, map, 2000 * kPacket);
  tree.reparent(nullptr, backup, 2100 * kPacket);
  const CKVLRedundancyEntry& entry = *set.GetEntries()[0];
  RecordingReceiver receiver;
  ASSERT_TRUE(entry.GetMap()->Write(tree, receiver, kBlock));
  const auto& bytes = receiver.GetBuffer();
  ASSERT_EQ(bytes.size(), 298u * 5 * 4);
  ASSERT_EQ(static_cast<int64_t>(bytes.size()), entry.GetMap()->GetSize(tree, kBlock));
  // Row 106: its parity packet, then data packets 106, 404, 702 and 0.
  const unsigned char* row = bytes.data() + 106 * 20;
  const std::vector<unsigned char> expected = {0, 0, 0, 106, 0, 0, 0, 106, 0, 0, 1, 0x94,
                                               0, 0, 2, 0xBE, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<unsigned char>(row, row + 20), expected);
  const auto records = set.GetRecords(tree, kBlock);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].rowCount, 298u);
  EXPECT_EQ(records[0].rowLength, 4u);
  EXPECT_FALSE(records[0].copyMode);
  EXPECT_EQ(records[0].mapBlock, 2000u * 16);
  EXPECT_EQ(records[0].mapMirrorBlock, 2100u * 16);
}

TEST_F(Entries, TheReliabilityDataIsWrittenWholeOrNotAtAll) {
  ASSERT_TRUE(AddRedundancyEntry(set, 0, 1000 * kPacket, 300 * kPacket, kBlock, &tree, &progress,
                                 nullptr, 0));
  CFSStructureKVLRedundancyData& data = *set.GetEntries()[0]->GetData();
  EXPECT_EQ(data.GetSize(tree, kBlock), 298 * kPacket);
  set.GetEntries()[0]->GetWriteMode()->Open();
  RecordingReceiver part;
  EXPECT_FALSE(data.WritePart(kPacket, kPacket, tree, part, kBlock));
  EXPECT_TRUE(part.GetBuffer().empty());
  RecordingReceiver whole;
  EXPECT_TRUE(data.WritePart(0, 298 * kPacket, tree, whole, kBlock));
  EXPECT_EQ(whole.GetBuffer().size(), 298u * kPacket);
}

}  // namespace
