#pragma once
#include "udfgen/CDummyProgress.h"
#include "udfgen/CTransferWriteItem.h"

// Wraps the host's progress so that every item reported as current also names the transfer
// item that is being written.
class CTransferWriteItem::CSetName : public CDummyProgress {
 public:
  CSetName(CProgress* wrapped, CTransferWriteItem* item) : m_wrapped(wrapped), m_item(item) {}

  int SetProgress(uint32_t done, uint32_t total) override;
  int SetCurrentItem(CItem* item) override;

 private:
  CProgress* m_wrapped;
  CTransferWriteItem* m_item;
};
