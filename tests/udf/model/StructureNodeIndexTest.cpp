/*
 * Exercises StructureNodeIndex, which hands out a slot for each id, finds it again and walks the
 * nodes in id order. Add and IdsInOrder carry the checks: the first stores the id in the node's
 * position, the second reads the positions back from a walk. The ids are chosen dense, sparse and
 * at both ends of the 64-bit range. Slot 0 means that an id is not there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "udf/model/StructureNodeIndex.h"

namespace {

using udf::StructureNodeIndex;
using udf::StructureTreeNode;
using Slot = StructureNodeIndex::Slot;

// Each node remembers its id in its position, so that walks can be read back.
Slot Add(StructureNodeIndex& index, uint64_t id) {
  const Slot slot = index.Create(id);
  // Goes through the slot after Create has returned, because creating a node may move the array.
  // The cast loses nothing: ~0ull is stored as -1 and turns back into ~0ull in IdsInOrder.
  index.At(slot).position = static_cast<int64_t>(id);
  return slot;
}

std::vector<uint64_t> IdsInOrder(const StructureNodeIndex& index) {
  std::vector<uint64_t> ids;
  index.ForEachInIdOrder(
      [&ids](const StructureTreeNode& node) { ids.push_back(static_cast<uint64_t>(node.position)); });
  return ids;
}

TEST(StructureNodeIndex, FindsEveryIdWhetherCloseTogetherOrFarApart) {
  StructureNodeIndex index;
  const std::vector<uint64_t> ids = {1000, 1001, 998, 5, ~0ull, 1'000'000'000, 1005, 0};
  std::vector<Slot> nodes;
  for (uint64_t id : ids) nodes.push_back(Add(index, id));
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(index.Find(ids[i]), nodes[i]) << ids[i];
  // Neighbours of ids that exist, so a lookup that lands close by must still tell them apart.
  for (uint64_t absent : {999ull, 1002ull, 4ull, ~0ull - 1, 1'000'000'001ull}) {
    EXPECT_EQ(index.Find(absent), 0u) << absent;
  }
  EXPECT_EQ(IdsInOrder(index),
            (std::vector<uint64_t>{0, 5, 998, 1000, 1001, 1005, 1'000'000'000, ~0ull}));
}

// The first and the last id of the range, in either order, lie as far apart as ids can.
TEST(StructureNodeIndex, IdsAtBothEndsOfTheRangeAreKeptApart) {
  // From 0 to ~0ull there are 2^64 ids, a count that wraps to 0 in uint64_t.
  for (const std::vector<uint64_t>& ids : {std::vector<uint64_t>{0, ~0ull}, std::vector<uint64_t>{~0ull, 0}}) {
    StructureNodeIndex index;
    std::vector<Slot> nodes;
    for (uint64_t id : ids) nodes.push_back(Add(index, id));
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(index.Find(ids[i]), nodes[i]) << ids[i];
    EXPECT_EQ(index.Find(1), 0u);
    EXPECT_EQ(index.Find(~0ull - 1), 0u);
    EXPECT_EQ(IdsInOrder(index), (std::vector<uint64_t>{0, ~0ull}));
  }
}

TEST(StructureNodeIndex, AFarIdThatTheWindowLaterReachesIsStillFoundAndWalkedInOrder) {
  StructureNodeIndex index;
  Add(index, 0);
  const Slot far = Add(index, 10'000);
  // Fills the gap from below, so that 10'000 goes from far away to near the dense ids without
  // being added again.
  for (uint64_t id = 1; id <= 6'000; ++id) Add(index, id);
  EXPECT_EQ(index.Find(10'000), far);
  Add(index, 9'999);
  EXPECT_EQ(index.Find(10'000), far);
  const std::vector<uint64_t> ids = IdsInOrder(index);
  // 0 and 10'000, the 6'000 from the loop, and 9'999.
  ASSERT_EQ(ids.size(), 6'003u);
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_EQ(ids.back(), 10'000u);
}

TEST(StructureNodeIndex, RemovedIdsAreGoneAndTheirNodesComeBackClean) {
  StructureNodeIndex index;
  for (uint64_t id = 10; id < 20; ++id) Add(index, id);
  const Slot far = Add(index, 1ull << 40);
  const Slot removed = index.Find(10);
  // Gives the node a parent, so that a reused slot which was not cleared would show it below.
  index.At(removed).parent = removed;
  index.Remove(10);
  index.Remove(19);
  index.Remove(1ull << 40);
  index.Remove(12345);  // not there: nothing happens
  EXPECT_EQ(index.Find(10), 0u);
  EXPECT_EQ(index.Find(19), 0u);
  EXPECT_EQ(index.Find(1ull << 40), 0u);
  EXPECT_EQ(IdsInOrder(index), (std::vector<uint64_t>{11, 12, 13, 14, 15, 16, 17, 18}));

  // Calls Create directly, since Add would overwrite the position that has to come back as 0.
  const Slot reused = index.Create(30);
  EXPECT_TRUE(reused == removed || reused == far);
  EXPECT_EQ(index.At(reused).parent, 0u);
  EXPECT_EQ(index.At(reused).position, 0);
  EXPECT_EQ(index.Find(30), reused);
}

// The array of nodes grows and moves; a node keeps its slot and what it holds.
TEST(StructureNodeIndex, NodesKeepTheirSlotsAndContentWhileOthersComeAndGo) {
  StructureNodeIndex index;
  Add(index, 500);
  for (uint64_t id = 0; id < 500; ++id) Add(index, id);
  const Slot odd = Add(index, 501);
  // A link to itself is a value that a fresh node would not hold, so it proves the content was
  // kept.
  index.At(odd).next = odd;
  for (uint64_t id = 502; id < 3000; ++id) Add(index, id);
  // Frees 1500 slots between nodes that stay, 500 among them; the 3000 ids added next are twice as
  // many as those slots can take.
  for (uint64_t id = 0; id < 3000; id += 2) index.Remove(id);
  EXPECT_EQ(index.Find(500), 0u);
  for (uint64_t id = 3000; id < 6000; ++id) Add(index, id);
  EXPECT_EQ(index.Find(501), odd);
  EXPECT_EQ(index.At(odd).position, 501);
  EXPECT_EQ(index.At(odd).next, odd);
}

}  // namespace
