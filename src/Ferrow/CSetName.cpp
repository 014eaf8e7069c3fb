/*
 * Forwards progress to the wrapped object, or answers 0 without one, after copying a current
 * item's name to the transfer item.
 */
#include "Ferrow/CSetName.h"

int CTransferWriteItem::CSetName::SetProgress(uint32_t done, uint32_t total) {
  return m_wrapped ? m_wrapped->SetProgress(done, total) : 0;
}

int CTransferWriteItem::CSetName::SetCurrentItem(CItem* item) {
  if (item && m_item) m_item->SetName(item->GetName());
  return m_wrapped ? m_wrapped->SetCurrentItem(item) : 0;
}
