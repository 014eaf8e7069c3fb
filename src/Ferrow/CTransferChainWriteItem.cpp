/*
 * Walks the next pointers to the end of a chain and links an item there, refusing one the walk has
 * already met.
 */
#include "udfgen/CTransferChainWriteItem.h"

#include <unordered_set>

int CTransferChainWriteItem::AppendItem(CTransferItem* item) {
  std::unordered_set<CTransferItem*> members{this};
  CTransferItem* current = this;
  while (CTransferItem* next = current->GetNextItem()) {
    // The set of visited items ends the walk on a circular chain, which would otherwise loop
    // forever.
    if (!next->GetChainItem() || !members.insert(next).second) break;
    current = next;
  }
  CTransferChainWriteItem* end = current->GetChainItem();
  if (!end || members.contains(item)) return 0;
  end->SetNextItem(item);
  return 1;
}
