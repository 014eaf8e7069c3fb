#include "udf/model/CStructureTree.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "udf/model/CStructureIterator.h"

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

bool IsValid(const StructureTreeNode* node) { return node->position >= 0; }

void InvalidateChain(const StructureTreeNode* node);

// False for a node that was already invalid: the nodes behind it in its chain are invalid too.
bool InvalidateNode(const StructureTreeNode* node) {
  if (!node || !IsValid(node)) return false;
  node->position = -1;
  InvalidateChain(node->firstChild);
  return true;
}

void InvalidateChain(const StructureTreeNode* node) {
  while (node && InvalidateNode(node)) node = node->next;
}

}  // namespace

CStructureTree::CStructureTree(int64_t blockSize) : m_blockSize(blockSize) {}

CStructureTree::~CStructureTree() {
  m_index.ForEachInIdOrder([](Node& node) { node.structure.reset(); });
}

// ---- look-up ------------------------------------------------------------------------------

// Queries are const because they change no link, only cached positions; the nodes themselves
// belong to this tree, so handing them out for change is safe.
CStructureTree::Node* CStructureTree::Find(const IFSStructureUDF* structure) const {
  if (!structure) return nullptr;
  return m_index.Find(structure->GetId());
}

CStructureTree::Node& CStructureTree::FindOrThrow(const IFSStructureUDF* structure,
                                                  const char* failure) const {
  Node* node = Find(structure);
  if (!node) throw std::runtime_error(failure);
  return *node;
}

CStructureTree::Node* CStructureTree::GetParentNode(const IFSStructureUDF* parent) const {
  if (!parent) return const_cast<Node*>(&m_root);
  return &FindOrThrow(parent, kParentNotFound);
}

bool CStructureTree::Contains(const IFSStructureUDF* structure) const {
  return Find(structure) != nullptr;
}

// ---- positions and sizes ------------------------------------------------------------------

int64_t CStructureTree::GetRelativePosition(const Node* node) const {
  // The first child always begins at its parent's start, whatever was stored in it.
  if (IsFirstChild(node)) return node->position = 0;
  if (IsValid(node)) return node->position;
  const Node* current = node->previous;
  while (!IsValid(current) && !IsFirstChild(current)) current = current->previous;
  if (IsFirstChild(current)) current->position = 0;
  int64_t running = current->position;
  while (current != node) {
    // The position is stored before the next size is asked: a padding asks its own position.
    running += GetNodeSize(current);
    current = current->next;
    current->position = running;
  }
  return running;
}

int64_t CStructureTree::GetNodeSize(const Node* node) const {
  if (!node->structure) throw std::runtime_error(kNoStructure);
  if (const Node* last = LastChild(node)) return GetRelativePosition(last) + GetNodeSize(last);
  return node->structure->GetSize(*this, m_blockSize);
}

int64_t CStructureTree::GetAbsolutePosition(const Node* node) const {
  int64_t offset = 0;
  for (; !IsTopLevel(node); node = node->parent) offset += GetRelativePosition(node);
  return offset + node->position;
}

bool CStructureTree::Covers(const Node* node, int64_t position) const {
  const int64_t start = GetAbsolutePosition(node);
  return position >= start && position - start < GetNodeSize(node);
}

int64_t CStructureTree::GetPosition(const IFSStructureUDF* structure) const {
  return GetAbsolutePosition(&FindOrThrow(structure, kNotFoundForPosition));
}

int64_t CStructureTree::GetSize(const IFSStructureUDF* structure) const {
  return GetNodeSize(&FindOrThrow(structure, kNotFoundForPosition));
}

// ---- invalidation -------------------------------------------------------------------------

// Top-level positions are absolute and never invalidated.
void CStructureTree::InvalidateUpward(const Node* node) const {
  if (IsTopLevel(node)) return;
  InvalidateChain(node);
  for (const Node* parent = node->parent; !IsTopLevel(parent); parent = parent->parent) {
    InvalidateChain(parent->next);
  }
}

void CStructureTree::InvalidateAt(const IFSStructureUDF* structure) const {
  InvalidateUpward(&FindOrThrow(structure, kNotFoundForInvalidate));
}

// ---- building -----------------------------------------------------------------------------

void CStructureTree::RequireNewChild(const IFSStructureUDF* child) const {
  if (!child) throw std::invalid_argument(kNullChild);
  if (Contains(child)) throw std::runtime_error(kCycle);
}

CStructureTree::Node& CStructureTree::CreateNode(IFSStructureUDF* child, int64_t position) {
  Node& node = m_index.Create(child->GetId());
  node.structure.reset(child);
  node.position = position;
  return node;
}

void CStructureTree::EnterTopLevel(Node* parent, Node* node) {
  if (parent == &m_root) m_topLevel.emplace(node->position, node);
}

// A node is found in the index by its position, which stays as placed while it is at the top
// level: every node of every file then goes without an iterator of its own.
void CStructureTree::LeaveTopLevel(Node* node) {
  auto [entry, end] = m_topLevel.equal_range(node->position);
  while (entry != end && entry->second != node) ++entry;
  if (entry == end) throw std::logic_error("top-level node missing from the position index");
  m_topLevel.erase(entry);
}

void CStructureTree::ForgetChildArray(const Node* parent) const {
  if (!m_childArrays.empty()) m_childArrays.erase(parent);
}

void CStructureTree::Append(Node* parent, Node* node) {
  EnterTopLevel(parent, node);
  node->parent = parent;
  node->next = nullptr;
  if (Node* last = LastChild(parent)) {
    last->next = node;
    node->previous = last;
    parent->firstChild->previous = node;
  } else {
    parent->firstChild = node;
    node->previous = node;
  }
  ForgetChildArray(parent);
}

void CStructureTree::LinkBefore(Node* parent, Node* node, Node* nextNode) {
  EnterTopLevel(parent, node);
  node->parent = parent;
  node->next = nextNode;
  // In front of the first child, node takes over its link to the last one.
  node->previous = nextNode->previous;
  (nextNode == parent->firstChild ? parent->firstChild : nextNode->previous->next) = node;
  nextNode->previous = node;
  ForgetChildArray(parent);
}

void CStructureTree::Unlink(Node* node) {
  InvalidateUpward(node);
  Node* parent = node->parent;
  if (parent == &m_root) LeaveTopLevel(node);
  const bool first = node == parent->firstChild;
  (first ? parent->firstChild : node->previous->next) = node->next;
  if (node->next) {
    node->next->previous = node->previous;
  } else if (!first) {
    parent->firstChild->previous = node->previous;
  }
  if (first && node->next && parent != &m_root) node->next->position = 0;
  ForgetChildArray(parent);
  node->parent = node->previous = node->next = nullptr;
}

void CStructureTree::add(const IFSStructureUDF* parent, IFSStructureUDF* child, int64_t position) {
  RequireNewChild(child);
  Node* parentNode = GetParentNode(parent);
  Node& node = CreateNode(child, position);
  Append(parentNode, &node);
  InvalidateUpward(&node);
}

void CStructureTree::insert(const IFSStructureUDF* parent, IFSStructureUDF* child,
                            const IFSStructureUDF* nextChild, int64_t position) {
  RequireNewChild(child);
  Node* nextNode = Find(nextChild);
  if (!nextNode) throw std::runtime_error(kNoNextChild);
  Node* parentNode = GetParentNode(parent);
  // Linking in front of another parent's child would tear both chains.
  if (nextNode->parent != parentNode) throw std::runtime_error(kNoNextChild);
  Node& node = CreateNode(child, position);
  LinkBefore(parentNode, &node, nextNode);
  InvalidateUpward(&node);
}

void CStructureTree::reparent(const IFSStructureUDF* parent, const IFSStructureUDF* child,
                              int64_t position) {
  Node* node = Find(child);
  if (!node) throw std::runtime_error(kNotFoundForReparent);
  // Both checks come before the node is unlinked, so that a refused move changes nothing.
  Node* parentNode = GetParentNode(parent);
  for (const Node* ancestor = parentNode; ancestor; ancestor = ancestor->parent) {
    if (ancestor == node) throw std::runtime_error(kCycle);
  }
  const bool wasTopLevel = IsTopLevel(node);
  Unlink(node);
  // A structure placed at the top level lies where it is placed; only a top-level structure
  // moved with position 0 keeps the position it had.
  if (parentNode == &m_root && (position != 0 || !wasTopLevel)) node->position = position;
  Append(parentNode, node);
  // The subtree lies somewhere else now, and sizes that follow positions (paddings) change.
  InvalidateChain(node->firstChild);
  InvalidateUpward(node);
}

void CStructureTree::EraseNode(Node* node) {
  while (node->firstChild) EraseNode(node->firstChild);
  Unlink(node);
  if (m_lastFound == node) m_lastFound = nullptr;
  std::unique_ptr<IFSStructureUDF> structure = std::move(node->structure);
  m_index.Remove(structure->GetId());
}

void CStructureTree::erase(const IFSStructureUDF* structure) {
  EraseNode(&FindOrThrow(structure, kNotFoundForErase));
}

// ---- iteration ----------------------------------------------------------------------------

IStructureIterator* CStructureTree::GetIterator(const IFSStructureUDF* parent,
                                                const IFSStructureUDF* structure) const {
  const Node* parentNode = parent ? Find(parent) : &m_root;
  const Node* node = Find(structure);
  const bool isChild = parentNode && node && node->parent == parentNode;
  return new CStructureIterator(isChild ? node : nullptr);
}

IStructureIterator* CStructureTree::GetChildren(const IFSStructureUDF* parent) const {
  return new CStructureIterator(GetParentNode(parent)->firstChild);
}

bool CStructureTree::Check() const { return true; }

// ---- look-up by position ------------------------------------------------------------------

// The top-level node that begins last at or before the position. Among several that begin
// there, the latest one that covers the position, else the latest one: an empty composite that
// is still registered at 0 must not hide the structure that lies there.
const CStructureTree::Node* CStructureTree::TopLevelNodeAt(int64_t position) const {
  auto after = m_topLevel.upper_bound(position);
  if (after == m_topLevel.begin()) return nullptr;
  const auto last = std::prev(after);
  for (auto entry = last; entry->first == last->first; --entry) {
    if (Covers(entry->second, position)) return entry->second;
    if (entry == m_topLevel.begin()) break;
  }
  return last->second;
}

IFSStructureUDF* CStructureTree::GetStructureAt(int64_t position) const {
  const Node* node = TopLevelNodeAt(position);
  return node ? node->structure.get() : nullptr;
}

// The hint or one of its following siblings when it covers the position; the search stops at
// the first sibling that neither covers it nor begins in the hint's block.
const CStructureTree::Node* CStructureTree::StartNearHint(const Node* hint,
                                                          int64_t position) const {
  const int64_t blockSize = m_blockSize > 0 ? m_blockSize : 1;
  const int64_t hintBlock = GetAbsolutePosition(hint) / blockSize;
  for (const Node* node = hint; node; node = node->next) {
    if (Covers(node, position)) return node;
    if (GetAbsolutePosition(node) / blockSize != hintBlock) return nullptr;
  }
  return nullptr;
}

// The last child that begins at or before the position, or the first child when none does.
const CStructureTree::Node* CStructureTree::ChildAt(const Node* parent, int64_t position) const {
  if (parent == &m_root) {
    const Node* node = TopLevelNodeAt(position);
    return node ? node : m_root.firstChild;
  }
  const int64_t relative = position - GetAbsolutePosition(parent);
  const Node* chosen = parent->firstChild;
  int scanned = 0;
  for (const Node* child = parent->firstChild; child; child = child->next) {
    if (++scanned > kLinearChildScan) return ChildAtBySearch(parent, relative);
    if (GetRelativePosition(child) > relative) break;
    chosen = child;
  }
  return chosen;
}

// Children begin in ascending order (sizes are not negative), so the chain can be bisected.
const CStructureTree::Node* CStructureTree::ChildAtBySearch(const Node* parent,
                                                            int64_t relative) const {
  auto [entry, created] = m_childArrays.try_emplace(parent);
  std::vector<const Node*>& children = entry->second;
  if (created) {
    for (const Node* child = parent->firstChild; child; child = child->next) {
      children.push_back(child);
    }
  }
  auto after = std::upper_bound(
      children.begin(), children.end(), relative,
      [this](int64_t value, const Node* child) { return value < GetRelativePosition(child); });
  return after == children.begin() ? children.front() : *std::prev(after);
}

// Depth first in chain order, children before their parent. A structure that does not cover
// the position has no descendant that does, so its subtree is skipped.
const CStructureTree::Node* CStructureTree::SearchCovering(const Node* first,
                                                           int64_t position) const {
  for (const Node* node = first; node; node = node->next) {
    if (!Covers(node, position)) continue;
    const Node* inner = SearchCovering(node->firstChild, position);
    return inner ? inner : node;
  }
  return nullptr;
}

IFSStructureUDF* CStructureTree::FindStructureAt(int64_t position,
                                                 const IFSStructureUDF* hint) const {
  // Only this tree's own last answer serves as a hint: a pointer kept elsewhere may name a
  // structure that is gone, and it is never followed.
  const Node* start = nullptr;
  if (hint && m_lastFound && m_lastFound->structure.get() == hint) {
    start = StartNearHint(m_lastFound, position);
  }
  const Node* node = start ? start : &m_root;
  while (node->firstChild) node = ChildAt(node, position);
  const Node* found = (node != &m_root && Covers(node, position))
                          ? node
                          : SearchCovering(m_root.firstChild, position);
  m_lastFound = found;
  return found ? found->structure.get() : nullptr;
}

}  // namespace udf
