#include "kelvane/services/CRandomNumberProviderWrap.h"

#include "kelvane/services/CConsumerMailbox.h"

bool CRandomNumberProviderWrap::GetRandomByte(uint8_t* out) {
  if (!out || !m_mailbox->PostRequest(1)) return false;
  return m_mailbox->WaitForReply(out) == 1;
}

bool CRandomNumberProviderWrap::ReportProgress(uint32_t) { return true; }
