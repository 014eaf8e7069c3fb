#include "udf/model/StructureNodeIndex.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace udf {

namespace {

// The window may hold this many empty slots beyond twice the nodes it serves, so that ids of
// structures built for other trees in between cost a little room rather than the side index.
constexpr uint64_t kWindowSlack = 4096;

// Nodes the array first has room for: a small image's tree stays in one small block.
constexpr uint64_t kFirstCapacity = 64;

}  // namespace

StructureNodeIndex::StructureNodeIndex() { NewNode(); }

StructureNodeIndex::~StructureNodeIndex() { std::free(m_nodes); }

StructureNodeIndex::Slot StructureNodeIndex::Find(uint64_t id) const {
  if (InWindow(id)) return m_window[id - m_base];
  if (m_side.empty()) return 0;
  auto found = m_side.find(id);
  return found == m_side.end() ? 0 : found->second;
}

bool StructureNodeIndex::CanWindowReach(uint64_t id) const {
  if (m_window.empty()) return true;
  // The distance from id to the far end of the window, which cannot overflow: the window's last
  // id is itself a 64-bit id. Ids at both ends of the range must not wrap into a small span.
  const uint64_t distance = id < m_base ? (m_base - id) + (m_window.size() - 1) : id - m_base;
  return distance < 2 * (m_count + 1) + kWindowSlack;
}

void StructureNodeIndex::WidenWindowTo(uint64_t id) {
  if (m_window.empty()) {
    m_base = id;
    m_window.push_back(0);
  } else if (id < m_base) {
    m_window.insert(m_window.begin(), m_base - id, Slot{0});
    m_base = id;
  } else if (id - m_base >= m_window.size()) {
    m_window.resize(id - m_base + 1, Slot{0});
  }
  AdoptSideEntries();
}

// Side entries never lie inside the window, so that the walk in id order can go around it.
void StructureNodeIndex::AdoptSideEntries() {
  if (m_side.empty()) return;
  auto entry = m_side.lower_bound(m_base);
  while (entry != m_side.end() && InWindow(entry->first)) {
    m_window[entry->first - m_base] = entry->second;
    entry = m_side.erase(entry);
  }
}

StructureNodeIndex::Slot StructureNodeIndex::NewNode() {
  if (!m_freeNodes.empty()) {
    const Slot slot = m_freeNodes.back();
    m_freeNodes.pop_back();
    return slot;
  }
  if (m_nodeCount >= kMaxStructureNodeSlot) {
    throw std::runtime_error("The structure tree cannot hold more structures");
  }
  if (m_nodeCount == m_capacity) Grow();
  new (&m_nodes[m_nodeCount]) Node{};
  return ++m_nodeCount;
}

void StructureNodeIndex::Grow() {
  const uint64_t capacity =
      std::min<uint64_t>(std::max<uint64_t>(uint64_t{m_capacity} * 2, kFirstCapacity),
                         kMaxStructureNodeSlot);
  void* grown = std::realloc(m_nodes, capacity * sizeof(Node));
  if (!grown) throw std::bad_alloc();
  m_nodes = static_cast<Node*>(grown);
  m_capacity = static_cast<uint32_t>(capacity);
}

StructureNodeIndex::Slot StructureNodeIndex::Create(uint64_t id) {
  const Slot slot = NewNode();
  if (InWindow(id) || CanWindowReach(id)) {
    WidenWindowTo(id);
    m_window[id - m_base] = slot;
  } else {
    m_side.emplace(id, slot);
  }
  ++m_count;
  return slot;
}

void StructureNodeIndex::Remove(uint64_t id) {
  Slot slot = 0;
  if (InWindow(id)) {
    slot = m_window[id - m_base];
    m_window[id - m_base] = 0;
    while (!m_window.empty() && !m_window.back()) m_window.pop_back();
    while (!m_window.empty() && !m_window.front()) {
      m_window.pop_front();
      ++m_base;
    }
  } else if (auto found = m_side.find(id); found != m_side.end()) {
    slot = found->second;
    m_side.erase(found);
  }
  if (!slot) return;
  At(slot) = Node{};
  m_freeNodes.push_back(slot);
  --m_count;
}

}  // namespace udf
