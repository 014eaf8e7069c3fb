#pragma once
#include <cstdint>
#include <memory>

#include "kelvane/services/CKVLRevocationTreeNode.h"

// A binary tree keyed by the bits of a 32-bit value, read from its compact pre-order bit
// stream.
class CKVLRevocationTree {
 public:
  CKVLRevocationTree(const uint8_t* data, uint32_t length);
  virtual ~CKVLRevocationTree();

  CKVLRevocationTreeNode* GetRoot() const { return m_root.get(); }
  void Load(const uint8_t* data, uint32_t length);

 private:
  std::unique_ptr<CKVLRevocationTreeNode> m_root;
};

// Walks a tree read from the data by the key, most significant bit first. 1 with the entry of
// the first childless node with an entry; level = 32 minus the steps taken. The walk ends when
// the 32 key bits are used up, so the level never falls below 0.
int LookUp(const uint8_t* data, uint32_t length, uint32_t key, uint8_t* level, uint8_t* destination);
