#include "kelvane/services/CKVLRevocationTreeNode.h"

#include <cstring>
#include <new>

#include "kelvane/services/CBitReader.h"

namespace {
uint32_t ReadFlag(CBitReader& reader) {
  uint32_t bit = 0;
  return reader.ReadBit(&bit) ? bit : 0;
}

// A child that cannot be allocated is left absent.
std::unique_ptr<CKVLRevocationTreeNode> ReadChild(CBitReader& reader, uint32_t depth) {
  return std::unique_ptr<CKVLRevocationTreeNode>(new (std::nothrow) CKVLRevocationTreeNode(reader, depth));
}
// Passes over the given number of node encodings without building them, with a count of the
// nodes still to read instead of recursion.
void SkipNodes(CBitReader& reader, uint64_t pending) {
  uint8_t entry[16];
  while (pending > 0) {
    --pending;
    pending += ReadFlag(reader);
    pending += ReadFlag(reader);
    if (ReadFlag(reader) && !reader.ReadBytes(entry, 16)) return;
  }
}
}  // namespace

CKVLRevocationTreeNode::CKVLRevocationTreeNode(CBitReader& reader, uint32_t depth) {
  const uint32_t hasLeft = ReadFlag(reader);
  const uint32_t hasRight = ReadFlag(reader);
  const uint32_t hasEntry = ReadFlag(reader);
  if (hasEntry) {
    m_entry.reset(new (std::nothrow) Entry{});
    if (m_entry) reader.ReadBytes(m_entry->data(), 16);
  }
  if (depth >= kMaximumDepth) {
    SkipNodes(reader, hasLeft + hasRight);
    return;
  }
  if (hasLeft) m_left = ReadChild(reader, depth + 1);
  if (hasRight) m_right = ReadChild(reader, depth + 1);
}

CKVLRevocationTreeNode::CKVLRevocationTreeNode(const uint8_t* entry) {
  if (entry) {
    m_entry = std::make_unique<Entry>();
    std::memcpy(m_entry->data(), entry, 16);
  }
}

CKVLRevocationTreeNode::~CKVLRevocationTreeNode() = default;

void CKVLRevocationTreeNode::SetLeftChild(CKVLRevocationTreeNode* node) {
  if (node != m_left.get()) m_left.reset(node);
}

void CKVLRevocationTreeNode::SetRightChild(CKVLRevocationTreeNode* node) {
  if (node != m_right.get()) m_right.reset(node);
}
