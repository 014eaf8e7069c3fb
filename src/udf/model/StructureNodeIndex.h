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
// numbering, or one created long before the others) go to an ordered side index. Node
// addresses stay valid until the node is removed; freed nodes are reused.
class StructureNodeIndex {
 public:
  using Node = StructureTreeNode;

  StructureNodeIndex() = default;
  StructureNodeIndex(const StructureNodeIndex&) = delete;
  StructureNodeIndex& operator=(const StructureNodeIndex&) = delete;

  Node* Find(uint64_t id) const;
  // A fresh node for an id that has none.
  Node& Create(uint64_t id);
  void Remove(uint64_t id);
  // Every node, in ascending id order.
  template <typename Action>
  void ForEachInIdOrder(Action&& action) const;

 private:
  bool InWindow(uint64_t id) const { return id >= m_base && id - m_base < m_window.size(); }
  bool CanWindowReach(uint64_t id) const;
  void WidenWindowTo(uint64_t id);
  void AdoptSideEntries();
  // A node is named by its place in m_nodes plus one, so that 0 names none: a window slot then
  // takes half the room of a pointer, and an image holds several slots per file.
  using Slot = uint32_t;
  Node* NodeOf(Slot slot) const { return slot ? &m_nodes[slot - 1] : nullptr; }
  Slot NewNode();

  // Mutable so that a look-up from a const index can hand out the node to change.
  mutable std::deque<Node> m_nodes;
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
  for (; side != m_side.end() && side->first < m_base; ++side) action(*NodeOf(side->second));
  for (Slot slot : m_window) {
    if (slot) action(*NodeOf(slot));
  }
  for (; side != m_side.end(); ++side) action(*NodeOf(side->second));
}

}  // namespace udf
