#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "udf/model/StructureTreeNode.h"

namespace udf {

// Owns the nodes of a structure tree and finds them by structure id in constant time. Ids come
// from one process-wide counter, so those of one tree lie close together: they are kept in a
// window of slots indexed by id, and only ids far from that window (a structure of its own
// numbering, or one created long before the others) go to an ordered side index. A slot stays
// valid until its node is removed, an address only until the next node is created; freed
// nodes are reused. The root of the tree is a node of its own that no id finds.
class StructureNodeIndex {
 public:
  using Node = StructureTreeNode;
  using Slot = StructureNodeSlot;
  static constexpr Slot kRoot = 1;

  StructureNodeIndex();
  ~StructureNodeIndex();
  StructureNodeIndex(const StructureNodeIndex&) = delete;
  StructureNodeIndex& operator=(const StructureNodeIndex&) = delete;

  // 0 for an id that has no node.
  Slot Find(uint64_t id) const;
  // A fresh node for an id that has none.
  Slot Create(uint64_t id);
  void Remove(uint64_t id);
  // The node of a slot that is not 0. A look-up from a const index may hand out the node to
  // change: the nodes are the tree's, the index only keeps them.
  Node& At(Slot slot) const { return m_nodes[slot - 1]; }
  // Every node but the root, in ascending id order.
  template <typename Action>
  void ForEachInIdOrder(Action&& action) const;

 private:
  bool InWindow(uint64_t id) const { return id >= m_base && id - m_base < m_window.size(); }
  bool CanWindowReach(uint64_t id) const;
  void WidenWindowTo(uint64_t id);
  void AdoptSideEntries();
  Slot NewNode();

  void Grow();

  // One array, so that following a link from node to node costs one load, grown by realloc:
  // a large block then moves by remapping its pages, and the nodes are never held twice.
  Node* m_nodes = nullptr;
  // Nodes handed out so far, free ones included, and the room for them.
  uint32_t m_nodeCount = 0;
  uint32_t m_capacity = 0;
  std::vector<Slot> m_freeNodes;
  // Slot i holds the node of id m_base + i, or 0.
  std::deque<Slot> m_window;
  uint64_t m_base = 0;
  std::map<uint64_t, Slot> m_side;
  size_t m_count = 0;
};

template <typename Action>
void StructureNodeIndex::ForEachInIdOrder(Action&& action) const {
  auto side = m_side.begin();
  for (; side != m_side.end() && side->first < m_base; ++side) action(At(side->second));
  for (Slot slot : m_window) {
    if (slot) action(At(slot));
  }
  for (; side != m_side.end(); ++side) action(At(side->second));
}

}  // namespace udf
