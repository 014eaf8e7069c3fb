#pragma once
#include "kelvane/services/IRandomNumberProvider.h"

class CConsumerMailbox;

// A provider on a consumer thread that asks the thread owning the mailbox for each byte.
class CRandomNumberProviderWrap : public KVLDRMServices::IRandomNumberProvider {
 public:
  explicit CRandomNumberProviderWrap(CConsumerMailbox* mailbox) : m_mailbox(mailbox) {}

  // Blocks until served; false on a refusal or an abort.
  bool GetRandomByte(uint8_t* out) override;
  bool ReportProgress(uint32_t percent) override;

 private:
  CConsumerMailbox* m_mailbox;
};
