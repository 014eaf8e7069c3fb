#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "kelvane/redundancy/CKVLRedundancyGenerator.h"
#include "kelvane/redundancy/CKVLRedundancyWriteMode.h"
#include "kelvane/redundancy/CKVLRedundancySet.h"
#include "kelvane/redundancy/KVLFraction.h"
#include "support/NullSerialisationProgress.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CStructureTree.h"

using namespace udf;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint64_t kPacket = 32768;
constexpr int64_t kBlock = 2048;

// Keeps every packet it is handed, with its number.
class RecordingMode : public CKVLRedundancyWriteMode {
 public:
  RecordingMode(const IKVLRedundancyGenerator* generator, bool needsData)
      : CKVLRedundancyWriteMode(generator, kPacket), m_needsData(needsData) {}
  bool Open() override {
    ++opens;
    return true;
  }
  bool AddData(const uint8_t* packet, uint64_t number) override {
    packets.emplace_back(number, Bytes(packet, packet + kPacket));
    return true;
  }
  bool WriteCachedData(IDataReceiver*) override { return true; }
  bool NeedsData() const override { return m_needsData; }
  void BeginPass() override {
    CKVLRedundancyWriteMode::BeginPass();
    packets.clear();
    ++passes;
  }

  std::vector<std::pair<uint64_t, Bytes>> packets;
  int opens = 0;
  int passes = 0;

 private:
  bool m_needsData;
};

class RedundancySet : public ::testing::Test {
 protected:
  RecordingMode* Add(bool needsData = true, int64_t dataPackets = 100, int64_t available = 350) {
    auto generator = std::make_unique<CKVLRedundancyGenerator>();
    EXPECT_TRUE(generator->Compute(0, dataPackets * kPacket, available * kPacket, kPacket));
    auto mode = std::make_unique<RecordingMode>(generator.get(), needsData);
    RecordingMode* kept = mode.get();
    EXPECT_TRUE(set.AddEntry(std::move(generator), std::move(mode), &progress, kBlock));
    return kept;
  }
  void Write(int64_t position, const Bytes& bytes, size_t chunk) {
    set.BeginWrite(tree, position);
    for (size_t done = 0; done < bytes.size(); done += chunk) {
      set.AddData(bytes.data() + done, std::min(chunk, bytes.size() - done));
    }
  }

  NullSerialisationProgress progress;
  CStructureTree tree{kBlock};
  CFSStructureComposite* map = new CFSStructureComposite(&tree, L"map", &progress);
  CFSStructureComposite* backup = new CFSStructureComposite(&tree, L"backup", &progress);
  CFSStructureComposite* feature = new CFSStructureComposite(&tree, L"feature", &progress);
  CKVLRedundancySet set{map, backup, feature, kPacket};
};

Bytes Counting(size_t length, uint8_t first = 0) {
  Bytes bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(first + i * 7);
  return bytes;
}

TEST_F(RedundancySet, WithoutACacheNothingIsBufferedOrHandedOn) {
  RecordingMode* mode = Add(false);
  Write(0, Counting(3 * kPacket), 1000);
  EXPECT_FALSE(set.NeedsData());
  EXPECT_TRUE(mode->packets.empty());
}

TEST_F(RedundancySet, SmallChunksAreAssembledIntoPackets) {
  RecordingMode* mode = Add();
  const Bytes bytes = Counting(33 * 1000);
  Write(0, bytes, 1000);
  // The 33rd chunk completes packet 0 with its first 768 bytes.
  ASSERT_EQ(mode->packets.size(), 1u);
  EXPECT_EQ(mode->packets[0].first, 0u);
  EXPECT_EQ(mode->packets[0].second, Bytes(bytes.begin(), bytes.begin() + kPacket));
}

TEST_F(RedundancySet, WholePacketsGoOnInPlace) {
  RecordingMode* mode = Add();
  RecordingMode* second = Add(true, 100, 350);
  Write(0, Counting(2 * kPacket), 2 * kPacket);
  ASSERT_EQ(mode->packets.size(), 2u);
  EXPECT_EQ(mode->packets[1].first, 1u);
  EXPECT_EQ(second->packets.size(), 2u);
  set.Flush();
  EXPECT_EQ(mode->packets.size(), 2u);
}

// Packets are numbered by where the bytes lie; pieces of a packet written apart are handed on
// apart, each padded with zeros, and add up to the packet.
TEST_F(RedundancySet, PacketsAreNumberedByPositionAndPiecesArePaddedWithZeros) {
  RecordingMode* mode = Add();
  const Bytes head = Counting(kPacket / 2, 1);
  const Bytes tail = Counting(kPacket / 2, 2);
  Write(70 * kPacket + kPacket / 2, tail, 999);
  Write(5 * kPacket, Counting(kPacket, 3), 4096);
  Write(70 * kPacket, head, 333);
  set.Flush();
  ASSERT_EQ(mode->packets.size(), 3u);
  EXPECT_EQ(mode->packets[0].first, 70u);
  EXPECT_EQ(mode->packets[1].first, 5u);
  EXPECT_EQ(mode->packets[2].first, 70u);
  Bytes sum(kPacket, 0);
  for (int i : {0, 2}) {
    for (size_t b = 0; b < kPacket; ++b) sum[b] ^= mode->packets[i].second[b];
  }
  Bytes whole = head;
  whole.insert(whole.end(), tail.begin(), tail.end());
  EXPECT_EQ(sum, whole);
}

TEST_F(RedundancySet, AWriteWhereThePassBeganStartsANewPass) {
  RecordingMode* mode = Add();
  Write(8 * kPacket, Counting(kPacket), kPacket);
  Write(9 * kPacket, Counting(kPacket), kPacket);
  EXPECT_EQ(mode->passes, 0);
  Write(8 * kPacket, Counting(kPacket, 9), kPacket);
  EXPECT_EQ(mode->passes, 1);
  ASSERT_EQ(mode->packets.size(), 1u);
  EXPECT_EQ(mode->packets[0].second, Counting(kPacket, 9));
  EXPECT_EQ(mode->opens, 3);
}

TEST_F(RedundancySet, RatioCountsTheDataOnce) {
  EXPECT_EQ(set.GetReliabilityRatio(), (KVLFraction{0, 1}));
  Add(false, 100, 102);  // one copy of every packet
  EXPECT_EQ(set.GetReliabilityRatio(), (KVLFraction{2, 1}));
  Add(true, 1000, 202);  // 200 parity packets for 1000
  EXPECT_EQ(set.GetReliabilityRatio(), (KVLFraction{11, 5}));
}

TEST_F(RedundancySet, AtMostThreeEntries) {
  for (int i = 0; i < 3; ++i) Add();
  auto generator = std::make_unique<CKVLRedundancyGenerator>();
  auto mode = std::make_unique<RecordingMode>(generator.get(), true);
  EXPECT_FALSE(set.AddEntry(std::move(generator), std::move(mode), &progress, kBlock));
  EXPECT_EQ(set.GetEntries().size(), 3u);
}

TEST(KVLFraction, SumsAreInLowestTerms) {
  EXPECT_EQ(Gcd64(0, 7), 7u);
  EXPECT_EQ(Gcd64(12, 18), 6u);
  EXPECT_EQ(AddFractions({0, 1}, {0, 1}), (KVLFraction{0, 1}));
  EXPECT_EQ(AddFractions({1, 1}, {1, 5}), (KVLFraction{6, 5}));
  EXPECT_EQ(AddFractions({1, 1}, {298, 1000}), (KVLFraction{649, 500}));
}

}  // namespace
