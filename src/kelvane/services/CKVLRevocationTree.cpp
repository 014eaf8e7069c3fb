#include "kelvane/services/CKVLRevocationTree.h"

#include <cstring>
#include <new>

#include "kelvane/services/CBitReader.h"

CKVLRevocationTree::CKVLRevocationTree(const uint8_t* data, uint32_t length) { Load(data, length); }

CKVLRevocationTree::~CKVLRevocationTree() = default;

void CKVLRevocationTree::Load(const uint8_t* data, uint32_t length) {
  m_root.reset();
  CBitReader reader(data, length);
  m_root.reset(new (std::nothrow) CKVLRevocationTreeNode(reader));
}

int LookUp(const uint8_t* data, uint32_t length, uint32_t key, uint8_t* level, uint8_t* destination) {
  CKVLRevocationTree tree(data, length);
  const CKVLRevocationTreeNode* node = tree.GetRoot();
  int counter = 31;
  int found = 0;
  while (node) {
    if (!node->GetLeftChild() && !node->GetRightChild() && node->GetEntry()) {
      std::memcpy(destination, node->GetEntry(), 16);
      found = 1;
      break;
    }
    // Every key bit is used: no deeper node can be told apart (and none is read).
    if (counter < 0) break;
    const bool right = (key >> counter) & 1;
    node = right ? node->GetRightChild() : node->GetLeftChild();
    --counter;
  }
  if (level) *level = static_cast<uint8_t>(counter + 1);
  return found;
}
