#pragma once
#include <array>
#include <cstdint>
#include <memory>

class CBitReader;

// One node of a revocation tree: a branch for key bit 0 (left), one for key bit 1 (right), and
// an optional 16-byte entry.
class CKVLRevocationTreeNode {
 public:
  using Entry = std::array<uint8_t, 16>;
  // A walk by a 32-bit key uses 32 key bits, so it tells apart nodes of 33 levels (depths 0 to
  // 32). Deeper subtrees are passed over in the stream without being built: reading then never
  // recurses as deep as a hostile stream would nest, and no level below 0 can be reported.
  static constexpr uint32_t kMaximumDepth = 32;

  // Reads the node and its subtrees from the reader; the subtrees of a node at kMaximumDepth
  // are skipped.
  CKVLRevocationTreeNode(CBitReader& reader, uint32_t depth = 0);
  explicit CKVLRevocationTreeNode(const uint8_t* entry);
  virtual ~CKVLRevocationTreeNode();

  CKVLRevocationTreeNode* GetLeftChild() const { return m_left.get(); }
  CKVLRevocationTreeNode* GetRightChild() const { return m_right.get(); }
  const uint8_t* GetEntry() const { return m_entry ? m_entry->data() : nullptr; }
  void SetLeftChild(CKVLRevocationTreeNode* node);
  void SetRightChild(CKVLRevocationTreeNode* node);

 private:
  std::unique_ptr<CKVLRevocationTreeNode> m_left;
  std::unique_ptr<CKVLRevocationTreeNode> m_right;
  std::unique_ptr<Entry> m_entry;
};
