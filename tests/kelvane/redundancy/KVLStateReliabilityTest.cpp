/*
 * Builds a small track in memory and checks how the state object adds reliability data to it. The
 * fixture puts 100 packets of content at the start of the track and the state's own structures
 * behind it. The tests then call AddTrackRedundancy with different capacities and look at the
 * redundancy set and the track size. Some go on to SetUpSecurity, which has to come after the
 * entries are added, since it reports their ratio.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kelvane/CKVLState.h"
#include "kelvane/redundancy/CKVLRedundancySet.h"
#include "kelvane/redundancy/IKVLRedundancyGenerator.h"
#include "support/ByteRun.h"
#include "support/NullSerialisationProgress.h"
#include "udf/creator/StructureGroup.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CStructureTree.h"
#include "udf/settings/RevocationBlockSetting.h"
#include "vexaerr/CVexaErrorList.h"

using namespace udf;

namespace {

constexpr int64_t kBlock = 2048;
// 16 blocks of 2048 bytes make 32768 bytes, so the content below ends exactly on a packet
// boundary.
constexpr int64_t kPacket = 16 * kBlock;

// A track of 100 packets of content with the technology's structures behind it, as the composer
// lays it out: one group of the whole track.
class StateReliability : public ::testing::Test {
 protected:
  StateReliability() {
    state.GetOptions().revocationBlock = kDefaultRevocationBlockSetting.bytes;
    state.GetOptions().revocationLength = kDefaultRevocationBlockSetting.length;
    track->Add(content);
    tree.reparent(nullptr, track, 0);
    CFSStructureComposite* anchor = state.CreateStructures(&tree, &tree, &progress);
    track->Add(anchor);
    groups.emplace_back(track, 0, 1);
  }

  int64_t TrackBytes() const { return tree.GetSize(track); }
  const CKVLRedundancySet& Set() const { return *state.GetRedundancySet(); }

  // Declaration order matters: the initialisers of tree users such as track take the addresses of
  // progress and tree, so both must be constructed first.
  NullSerialisationProgress progress;
  CStructureTree tree{kBlock};
  CKVLState state{nullptr, kBlock, kPacket};
  CFSStructureComposite* track = new CFSStructureComposite(&tree, L"Data Track", &progress);
  ByteRun* content = new ByteRun(100 * kPacket, 1, L"content");
  std::vector<StructureGroup> groups;
};

TEST_F(StateReliability, ATrackGetsParityWithinTheRoomOffered) {
  const int64_t before = TrackBytes();
  // The capacity is the size the whole track may reach, not the spare room, so the current size is
  // added in.
  const int64_t capacity = before + 40 * kPacket;
  ASSERT_TRUE(state.AddTrackRedundancy(content, capacity, groups, &tree, &progress, 0));
  ASSERT_EQ(Set().GetEntries().size(), 1u);
  const IKVLRedundancyGenerator& generator = *Set().GetEntries()[0]->GetGenerator();
  EXPECT_EQ(generator.GetMode(), IKVLRedundancyGenerator::kModeParity);
  // Only the content's 100 packets count as protected; the structures behind them do not.
  EXPECT_EQ(generator.GetProtectedPacketCount(), 100u);
  // The track grew by the reliability data and its maps, and still fits what was offered.
  EXPECT_GT(TrackBytes(), before + static_cast<int64_t>(generator.GetDataPacketCount()) * kPacket);
  EXPECT_LE(TrackBytes(), capacity);
  ASSERT_TRUE(state.SetUpSecurity()) << state.GetSetUpError();
}

TEST_F(StateReliability, NoRoomNoEntry) {
  // Too little room is not a failure: the call still returns true and the set stays empty. The
  // negative capacity below behaves the same way.
  ASSERT_TRUE(state.AddTrackRedundancy(content, TrackBytes() + 2 * kPacket, groups, &tree,
                                       &progress, 0));
  EXPECT_TRUE(Set().GetEntries().empty());
  ASSERT_TRUE(state.AddTrackRedundancy(content, -1, groups, &tree, &progress, 0));
  EXPECT_TRUE(Set().GetEntries().empty());
}

// Each track may add entries while the image holds fewer than three.
TEST_F(StateReliability, TheImageHoldsAtMostThreeEntries) {
  for (int track = 0; track < 5; ++track) {
    // TrackBytes is read again on each pass, so growth from earlier entries does not use up the 30
    // packets offered. Calls beyond the limit must still succeed.
    ASSERT_TRUE(state.AddTrackRedundancy(content, TrackBytes() + 30 * kPacket, groups, &tree,
                                         &progress, 0));
  }
  EXPECT_EQ(Set().GetEntries().size(), 3u);
}

TEST_F(StateReliability, TheFeatureReportAndTheHostRecordGetTheRatio) {
  // The sevens are markers: the first word must keep its value, while the other two are
  // overwritten with the ratio.
  uint32_t record[3] = {7, 7, 7};
  state.GetOptions().hostResultRecord = record;
  ASSERT_TRUE(state.AddTrackRedundancy(content, TrackBytes() + 40 * kPacket, groups, &tree,
                                       &progress, 0));
  const KVLFraction ratio = Set().GetReliabilityRatio();
  ERRMyList()->RemoveAll();
  // Reliability data alone is a feature.
  ASSERT_TRUE(state.SetUpSecurity()) << state.GetSetUpError();
  EXPECT_EQ(record[0], 7u);
  EXPECT_EQ(record[1], static_cast<uint32_t>(ratio.numerator));
  EXPECT_EQ(record[2], static_cast<uint32_t>(ratio.denominator));
  EXPECT_GT(ratio.numerator, ratio.denominator);
}

}  // namespace
