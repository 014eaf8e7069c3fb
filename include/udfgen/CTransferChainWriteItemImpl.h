#pragma once
#include "udfgen/CTransferChainWriteItem.h"

// The chain member that keeps its next item (not owned).
class CTransferChainWriteItemImpl : public CTransferChainWriteItem {
 public:
  void SetNextItem(CTransferItem* item) override { m_next = item; }
  CTransferItem* GetNextItem() override { return m_next; }
  CTransferChainWriteItem* GetChainItem() override { return this; }

 private:
  CTransferItem* m_next = nullptr;
};
