#include "udf/model/CStructureTree.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>

#include "udf/model/CStructureIterator.h"
#include "udf/partitions/IPartition.h"

namespace udf {

namespace {

constexpr const char* kNotFoundForPosition =
    "IFSStructureUDF not found at CStructureTree::GetPosition()";
constexpr const char* kNotFoundForInvalidate =
    "IFSStructureUDF not found at CStructureTree::InvalidateAt()";
constexpr const char* kNoStructure = "m_struct 0 at CStructureTree::GetNodeSize()";
constexpr const char* kCycle = "trying to create a cycle at CStructureTree::add()";
constexpr const char* kNoNextChild = "could not find next child CStructureTree::insert()";
constexpr const char* kNotFoundForReparent = "fs not found at CStructureTree::reparent()";
constexpr const char* kNotFoundForErase = "fs not found at CStructureTree::erase()";
constexpr const char* kParentNotFound = "parent IFSStructureUDF not found at get_parent_node()";
constexpr const char* kNullChild = "null structure at CStructureTree::add()";

// Beyond this many children a look-up by position bisects instead of walking the chain.
constexpr int kLinearChildScan = 16;

bool IsValid(const StructureTreeNode& node) { return node.position >= 0; }

}  // namespace

CStructureTree::CStructureTree(int64_t blockSize) : m_blockSize(blockSize) {}

CStructureTree::~CStructureTree() {
  m_index.ForEachInIdOrder([](Node& node) { delete std::exchange(node.structure, nullptr); });
}

// ---- look-up ------------------------------------------------------------------------------

CStructureTree::Slot CStructureTree::Find(const IFSStructureUDF* structure) const {
  if (!structure) return 0;
  return m_index.Find(structure->GetId());
}

CStructureTree::Slot CStructureTree::FindOrThrow(const IFSStructureUDF* structure,
                                                 const char* failure) const {
  const Slot node = Find(structure);
  if (!node) throw std::runtime_error(failure);
  return node;
}

CStructureTree::Slot CStructureTree::GetParentNode(const IFSStructureUDF* parent) const {
  if (!parent) return kRoot;
  return FindOrThrow(parent, kParentNotFound);
}

bool CStructureTree::Contains(const IFSStructureUDF* structure) const {
  return Find(structure) != 0;
}

// ---- positions and sizes ------------------------------------------------------------------

// Queries are const because they change no link, only cached positions. The node is neither a
// first child nor valid: its offset follows from the nearest valid one before it.
int64_t CStructureTree::ComputeRelativePosition(Slot node) const {
  Slot current = At(node).previous;
  while (!IsValid(At(current)) && !IsFirstChild(current)) current = At(current).previous;
  if (IsFirstChild(current)) At(current).position = 0;
  int64_t running = At(current).position;
  while (current != node) {
    // The position is stored before the next size is asked: a padding asks its own position.
    running += GetNodeSize(current);
    current = At(current).next;
    At(current).position = running;
  }
  return running;
}

int64_t CStructureTree::GetNodeSize(Slot node) const {
  const Node& entry = At(node);
  if (!entry.structure) throw std::runtime_error(kNoStructure);
  if (const Slot last = LastChild(node)) return GetRelativePosition(last) + GetNodeSize(last);
  return entry.structure->GetSize(*this, m_blockSize);
}

int64_t CStructureTree::GetAbsolutePosition(Slot node) const {
  int64_t offset = 0;
  for (; !IsTopLevel(node); node = At(node).parent) offset += GetRelativePosition(node);
  return offset + At(node).position;
}

bool CStructureTree::Covers(Slot node, int64_t position) const {
  const int64_t start = GetAbsolutePosition(node);
  return position >= start && position - start < GetNodeSize(node);
}

int64_t CStructureTree::GetPosition(const IFSStructureUDF* structure) const {
  return GetAbsolutePosition(FindOrThrow(structure, kNotFoundForPosition));
}

int64_t CStructureTree::GetSize(const IFSStructureUDF* structure) const {
  return GetNodeSize(FindOrThrow(structure, kNotFoundForPosition));
}

// ---- invalidation -------------------------------------------------------------------------

// False for a node that was already invalid: the nodes behind it in its chain are invalid too.
bool CStructureTree::InvalidateNode(Slot node) const {
  if (!node || !IsValid(At(node))) return false;
  At(node).position = -1;
  InvalidateChain(At(node).firstChild);
  return true;
}

void CStructureTree::InvalidateChain(Slot node) const {
  while (node && InvalidateNode(node)) node = At(node).next;
}

// Top-level positions are absolute and never invalidated.
void CStructureTree::InvalidateUpward(Slot node) const {
  if (IsTopLevel(node)) return;
  InvalidateChain(node);
  for (Slot parent = At(node).parent; !IsTopLevel(parent); parent = At(parent).parent) {
    InvalidateChain(At(parent).next);
  }
}

void CStructureTree::InvalidateAt(const IFSStructureUDF* structure) const {
  InvalidateUpward(FindOrThrow(structure, kNotFoundForInvalidate));
}

// ---- building -----------------------------------------------------------------------------

void CStructureTree::RequireNewChild(const IFSStructureUDF* child) const {
  if (!child) throw std::invalid_argument(kNullChild);
  if (Contains(child)) throw std::runtime_error(kCycle);
}

CStructureTree::Slot CStructureTree::CreateNode(IFSStructureUDF* child, int64_t position) {
  const Slot node = m_index.Create(child->GetId());
  At(node).structure = child;
  At(node).position = position;
  return node;
}

void CStructureTree::EnterTopLevel(Slot parent, Slot node) {
  if (parent == kRoot) m_topLevel.emplace(At(node).position, node);
}

// A node is found in the index by its position, which stays as placed while it is at the top
// level: every node of every file then goes without an iterator of its own.
void CStructureTree::LeaveTopLevel(Slot node) {
  auto [entry, end] = m_topLevel.equal_range(At(node).position);
  while (entry != end && entry->second != node) ++entry;
  if (entry == end) throw std::logic_error("top-level node missing from the position index");
  m_topLevel.erase(entry);
}

void CStructureTree::ForgetChildArray(Slot parent) const {
  if (!m_childArrays.empty()) m_childArrays.erase(parent);
}

void CStructureTree::Append(Slot parent, Slot node) {
  EnterTopLevel(parent, node);
  Node& appended = At(node);
  appended.parent = parent;
  appended.next = 0;
  if (const Slot last = LastChild(parent)) {
    At(last).next = node;
    appended.previous = last;
    At(At(parent).firstChild).previous = node;
    appended.isFirstChild = false;
  } else {
    At(parent).firstChild = node;
    appended.previous = node;
    appended.isFirstChild = true;
  }
  ForgetChildArray(parent);
}

void CStructureTree::LinkBefore(Slot parent, Slot node, Slot nextNode) {
  EnterTopLevel(parent, node);
  Node& linked = At(node);
  Node& following = At(nextNode);
  linked.parent = parent;
  linked.next = nextNode;
  // In front of the first child, node takes over its link to the last one.
  linked.previous = following.previous;
  linked.isFirstChild = following.isFirstChild;
  (following.isFirstChild ? At(parent).firstChild : At(following.previous).next) = node;
  following.previous = node;
  following.isFirstChild = false;
  ForgetChildArray(parent);
}

void CStructureTree::Unlink(Slot node) {
  InvalidateUpward(node);
  Node& unlinked = At(node);
  const Slot parent = unlinked.parent;
  if (parent == kRoot) LeaveTopLevel(node);
  Slot& firstChild = At(parent).firstChild;
  const bool first = unlinked.isFirstChild;
  (first ? firstChild : At(unlinked.previous).next) = unlinked.next;
  if (unlinked.next) {
    Node& following = At(unlinked.next);
    following.previous = unlinked.previous;
    if (first) following.isFirstChild = true;
  } else if (!first) {
    At(firstChild).previous = unlinked.previous;
  }
  if (first && unlinked.next && parent != kRoot) At(unlinked.next).position = 0;
  ForgetChildArray(parent);
  unlinked.parent = unlinked.previous = unlinked.next = 0;
  unlinked.isFirstChild = false;
}

void CStructureTree::add(const IFSStructureUDF* parent, IFSStructureUDF* child, int64_t position) {
  RequireNewChild(child);
  const Slot parentNode = GetParentNode(parent);
  const Slot node = CreateNode(child, position);
  Append(parentNode, node);
  InvalidateUpward(node);
}

void CStructureTree::insert(const IFSStructureUDF* parent, IFSStructureUDF* child,
                            const IFSStructureUDF* nextChild, int64_t position) {
  RequireNewChild(child);
  const Slot nextNode = Find(nextChild);
  if (!nextNode) throw std::runtime_error(kNoNextChild);
  const Slot parentNode = GetParentNode(parent);
  // Linking in front of another parent's child would tear both chains.
  if (At(nextNode).parent != parentNode) throw std::runtime_error(kNoNextChild);
  const Slot node = CreateNode(child, position);
  LinkBefore(parentNode, node, nextNode);
  InvalidateUpward(node);
}

void CStructureTree::reparent(const IFSStructureUDF* parent, const IFSStructureUDF* child,
                              int64_t position) {
  const Slot node = Find(child);
  if (!node) throw std::runtime_error(kNotFoundForReparent);
  // Both checks come before the node is unlinked, so that a refused move changes nothing.
  const Slot parentNode = GetParentNode(parent);
  for (Slot ancestor = parentNode; ancestor; ancestor = At(ancestor).parent) {
    if (ancestor == node) throw std::runtime_error(kCycle);
  }
  const bool wasTopLevel = IsTopLevel(node);
  Unlink(node);
  // A structure placed at the top level lies where it is placed; only a top-level structure
  // moved with position 0 keeps the position it had.
  if (parentNode == kRoot && (position != 0 || !wasTopLevel)) At(node).position = position;
  Append(parentNode, node);
  // The subtree lies somewhere else now, and sizes that follow positions (paddings) change.
  InvalidateChain(At(node).firstChild);
  InvalidateUpward(node);
}

void CStructureTree::EraseNode(Slot node) {
  while (const Slot child = At(node).firstChild) EraseNode(child);
  Unlink(node);
  if (m_lastFound == node) m_lastFound = 0;
  const std::unique_ptr<IFSStructureUDF> structure(std::exchange(At(node).structure, nullptr));
  m_index.Remove(structure->GetId());
}

void CStructureTree::erase(const IFSStructureUDF* structure) {
  EraseNode(FindOrThrow(structure, kNotFoundForErase));
}

// ---- iteration ----------------------------------------------------------------------------

IStructureIterator* CStructureTree::GetIterator(const IFSStructureUDF* parent,
                                                const IFSStructureUDF* structure) const {
  const Slot parentNode = parent ? Find(parent) : kRoot;
  const Slot node = Find(structure);
  const bool isChild = parentNode && node && At(node).parent == parentNode;
  return new CStructureIterator(m_index, isChild ? node : 0);
}

IStructureIterator* CStructureTree::GetChildren(const IFSStructureUDF* parent) const {
  return new CStructureIterator(m_index, At(GetParentNode(parent)).firstChild);
}

bool CStructureTree::Check() const { return true; }

void CStructureTree::KeepPartition(std::unique_ptr<IPartition> partition) {
  if (partition) m_partitions.push_back(std::move(partition));
}

// ---- look-up by position ------------------------------------------------------------------

// The top-level node that begins last at or before the position. Among several that begin
// there, the latest one that covers the position, else the latest one: an empty composite that
// is still registered at 0 must not hide the structure that lies there.
CStructureTree::Slot CStructureTree::TopLevelNodeAt(int64_t position) const {
  auto after = m_topLevel.upper_bound(position);
  if (after == m_topLevel.begin()) return 0;
  const auto last = std::prev(after);
  for (auto entry = last; entry->first == last->first; --entry) {
    if (Covers(entry->second, position)) return entry->second;
    if (entry == m_topLevel.begin()) break;
  }
  return last->second;
}

IFSStructureUDF* CStructureTree::GetStructureAt(int64_t position) const {
  const Slot node = TopLevelNodeAt(position);
  return node ? At(node).structure : nullptr;
}

// The hint or one of its following siblings when it covers the position; the search stops at
// the first sibling that neither covers it nor begins in the hint's block.
CStructureTree::Slot CStructureTree::StartNearHint(Slot hint, int64_t position) const {
  const int64_t blockSize = m_blockSize > 0 ? m_blockSize : 1;
  const int64_t hintBlock = GetAbsolutePosition(hint) / blockSize;
  for (Slot node = hint; node; node = At(node).next) {
    if (Covers(node, position)) return node;
    if (GetAbsolutePosition(node) / blockSize != hintBlock) return 0;
  }
  return 0;
}

// The last child that begins at or before the position, or the first child when none does.
CStructureTree::Slot CStructureTree::ChildAt(Slot parent, int64_t position) const {
  if (parent == kRoot) {
    const Slot node = TopLevelNodeAt(position);
    return node ? node : At(kRoot).firstChild;
  }
  const int64_t relative = position - GetAbsolutePosition(parent);
  Slot chosen = At(parent).firstChild;
  int scanned = 0;
  for (Slot child = chosen; child; child = At(child).next) {
    if (++scanned > kLinearChildScan) return ChildAtBySearch(parent, relative);
    if (GetRelativePosition(child) > relative) break;
    chosen = child;
  }
  return chosen;
}

// Children begin in ascending order (sizes are not negative), so the chain can be bisected.
CStructureTree::Slot CStructureTree::ChildAtBySearch(Slot parent, int64_t relative) const {
  auto [entry, created] = m_childArrays.try_emplace(parent);
  std::vector<Slot>& children = entry->second;
  if (created) {
    for (Slot child = At(parent).firstChild; child; child = At(child).next) {
      children.push_back(child);
    }
  }
  auto after = std::upper_bound(
      children.begin(), children.end(), relative,
      [this](int64_t value, Slot child) { return value < GetRelativePosition(child); });
  return after == children.begin() ? children.front() : *std::prev(after);
}

// Depth first in chain order, children before their parent. A structure that does not cover
// the position has no descendant that does, so its subtree is skipped.
CStructureTree::Slot CStructureTree::SearchCovering(Slot first, int64_t position) const {
  for (Slot node = first; node; node = At(node).next) {
    if (!Covers(node, position)) continue;
    const Slot inner = SearchCovering(At(node).firstChild, position);
    return inner ? inner : node;
  }
  return 0;
}

IFSStructureUDF* CStructureTree::FindStructureAt(int64_t position,
                                                 const IFSStructureUDF* hint) const {
  // Only this tree's own last answer serves as a hint: a pointer kept elsewhere may name a
  // structure that is gone, and it is never followed.
  Slot start = 0;
  if (hint && m_lastFound && At(m_lastFound).structure == hint) {
    start = StartNearHint(m_lastFound, position);
  }
  Slot node = start ? start : kRoot;
  while (At(node).firstChild) node = ChildAt(node, position);
  const Slot found = (node != kRoot && Covers(node, position))
                         ? node
                         : SearchCovering(At(kRoot).firstChild, position);
  m_lastFound = found;
  return found ? At(found).structure : nullptr;
}

}  // namespace udf
