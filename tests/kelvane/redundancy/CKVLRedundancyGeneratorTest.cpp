#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kelvane/redundancy/CKVLRedundancyGenerator.h"

using udf::CKVLRedundancyGenerator;
using udf::IKVLRedundancyGenerator;
using udf::IKVLRedundancyIterator;
using udf::KVLFraction;

namespace {

constexpr int64_t kPacket = 32768;

struct GeometryCase {
  int64_t dataPackets;
  int64_t availablePackets;
  int mode;
  uint64_t rows;
  uint64_t rowLength;
  uint64_t memberRange;
  uint64_t mapPackets;
  int rounds;
};

const GeometryCase kGeometry[] = {
    {1000, 300, 0, 298, 4, 1000, 2, 1},
    {100, 350, 1, 100, 3, 300, 2, 1},
    {3, 3, 0, 1, 3, 3, 2, 1},
    {1, 4, 1, 1, 2, 2, 2, 1},
    {1000000, 60000, 0, 59736, 17, 1000000, 264, 2},
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
  *os << "D=" << c.dataPackets << " A=" << c.availablePackets;
}

class Geometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(Geometry, LayoutSettlesAsTabled) {
  const GeometryCase& c = GetParam();
  CKVLRedundancyGenerator generator;
  ASSERT_TRUE(generator.Compute(0, c.dataPackets * kPacket, c.availablePackets * kPacket, kPacket));
  EXPECT_EQ(generator.GetMode(), c.mode);
  EXPECT_EQ(generator.GetRowCount(), c.rows);
  EXPECT_EQ(generator.GetRowLength(), c.rowLength);
  EXPECT_EQ(generator.GetMemberRange(), c.memberRange);
  EXPECT_EQ(generator.GetMapPackets(), c.mapPackets);
  EXPECT_EQ(generator.GetRounds(), c.rounds);
  // The reliability packets and the two maps fit the space given.
  EXPECT_LE(generator.GetDataPacketCount() + generator.GetMapPackets(),
            static_cast<uint64_t>(c.availablePackets));
}

// Every row has row-length members; in parity mode every data packet is in one or two groups,
// and the groups GetParityRowsOf answers are exactly those whose rows list the packet.
TEST_P(Geometry, RowsAndGroupMembershipAgree) {
  const GeometryCase& c = GetParam();
  CKVLRedundancyGenerator generator;
  ASSERT_TRUE(generator.Compute(0, c.dataPackets * kPacket, c.availablePackets * kPacket, kPacket));
  generator.SetParityStart(5000000);
  std::vector<std::vector<uint64_t>> groupsOf(static_cast<size_t>(c.dataPackets));
  std::unique_ptr<IKVLRedundancyIterator> rows(generator.CreateGroupIterator());
  ASSERT_TRUE(rows);
  uint64_t index = 0;
  do {
    const auto& row = rows->Current();
    ASSERT_EQ(row.members.size(), c.rowLength);
    if (c.mode == IKVLRedundancyGenerator::kModeParity) {
      EXPECT_EQ(row.head, 5000000 + index);
      for (uint64_t member : row.members) groupsOf.at(member).push_back(index);
    } else {
      EXPECT_EQ(row.head, index);
      for (uint64_t j = 0; j < c.rowLength; ++j) {
        EXPECT_EQ(row.members[j], 5000000 + index + j * c.dataPackets);
      }
    }
    ++index;
  } while (rows->Next());
  EXPECT_EQ(index, c.rows);
  if (c.mode != IKVLRedundancyGenerator::kModeParity) return;
  for (size_t packet = 0; packet < groupsOf.size(); ++packet) {
    ASSERT_FALSE(groupsOf[packet].empty()) << packet;
    ASSERT_EQ(generator.GetParityRowsOf(packet), groupsOf[packet]) << packet;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Geometry, ::testing::ValuesIn(kGeometry));

struct RefusalCase {
  const char* name;
  int64_t start;
  int64_t length;
  int64_t available;
  int64_t packet;
};

const RefusalCase kRefusals[] = {
    {"TwoPacketsAvailable", 0, 100 * kPacket, 2 * kPacket, kPacket},
    {"LessThanOnePacket", 0, 100 * kPacket, kPacket - 1, kPacket},
    {"NothingToProtect", 4 * kPacket, 0, 300 * kPacket, kPacket},
    {"NegativeLength", 0, -1, 300 * kPacket, kPacket},
    {"NoPacketSize", 0, 100, 300, 0},
    // One group of every packet: its map alone is far larger than the space.
    {"MapOutgrowsTheSpace", 0, 100000000 * kPacket, 3 * kPacket, kPacket},
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, FailsWithNoRows) {
  const RefusalCase& c = GetParam();
  CKVLRedundancyGenerator generator;
  EXPECT_FALSE(generator.Compute(c.start, c.length, c.available, c.packet));
  EXPECT_EQ(generator.GetRowCount(), 0u);
  EXPECT_EQ(generator.GetRowLength(), 0u);
  EXPECT_EQ(generator.GetDataPacketCount(), 0u);
  EXPECT_EQ(generator.CreateIterator(), nullptr);
  EXPECT_EQ(generator.CreateGroupIterator(), nullptr);
  EXPECT_TRUE(generator.GetParityRowsOf(0).empty());
  EXPECT_EQ(generator.GetReliabilityRatio(), (KVLFraction{0, 1}));
}

INSTANTIATE_TEST_SUITE_P(Cases, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CKVLRedundancyGenerator, WrappedGroupsShareTheFirstPackets) {
  CKVLRedundancyGenerator generator;
  ASSERT_TRUE(generator.Compute(0, 1000 * kPacket, 300 * kPacket, kPacket));
  EXPECT_EQ(generator.GetParityRowsOf(0), (std::vector<uint64_t>{0, 106}));
  EXPECT_EQ(generator.GetParityRowsOf(999), (std::vector<uint64_t>{105}));
  EXPECT_TRUE(generator.GetParityRowsOf(1000).empty());
  EXPECT_EQ(generator.RowAt(106).members, (std::vector<uint64_t>{106, 404, 702, 0}));
  EXPECT_EQ(generator.GetReliabilityRatio(), (KVLFraction{298, 1000}));
}

TEST(CKVLRedundancyGenerator, PacketsCountFromTheStartOfTheDisc) {
  CKVLRedundancyGenerator half;
  ASSERT_TRUE(half.Compute(kPacket / 2, kPacket, 300 * kPacket, kPacket));
  EXPECT_EQ(half.GetFirstDataPacket(), 0u);
  EXPECT_EQ(half.GetProtectedPacketCount(), 2u);

  CKVLRedundancyGenerator later;
  ASSERT_TRUE(later.Compute(64 * kPacket, 1000 * kPacket, 300 * kPacket, kPacket));
  EXPECT_EQ(later.GetFirstDataPacket(), 64u);
  EXPECT_TRUE(later.GetParityRowsOf(63).empty());
  EXPECT_EQ(later.GetParityRowsOf(64), (std::vector<uint64_t>{0, 106}));
  EXPECT_EQ(later.RowAt(106).members, (std::vector<uint64_t>{170, 468, 766, 64}));
}

TEST(CKVLRedundancyGenerator, CopiesAreVisitedCopyByCopy) {
  CKVLRedundancyGenerator generator;
  ASSERT_TRUE(generator.Compute(0, 100 * kPacket, 350 * kPacket, kPacket));
  EXPECT_EQ(generator.GetReliabilityRatio(), (KVLFraction{3, 1}));
  EXPECT_EQ(generator.GetDataPacketCount(), 300u);
  EXPECT_TRUE(generator.GetParityRowsOf(0).empty());
  std::unique_ptr<IKVLRedundancyIterator> packets(generator.CreateIterator());
  ASSERT_TRUE(packets);
  std::vector<uint64_t> heads;
  do {
    heads.push_back(packets->Current().head);
  } while (packets->Next());
  ASSERT_EQ(heads.size(), 300u);
  for (size_t i = 0; i < heads.size(); ++i) EXPECT_EQ(heads[i], i % 100) << i;
  EXPECT_FALSE(packets->Next());
}

}  // namespace
