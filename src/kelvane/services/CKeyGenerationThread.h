#pragma once
#include "kelvane/services/CConsumerThread.h"
#include "kelvane/services/IPrivateKey.h"
#include "kelvane/services/IPublicKey.h"

class CRandomNumberProviderWrap;

// Generates a key pair on a thread of its own; each byte it needs is asked for through the
// mailbox and served by the thread that owns it.
class CKeyGenerationThread : public CConsumerThread {
 public:
  CKeyGenerationThread(CConsumerMailbox* mailbox, KVLDRMServices::IPublicKey** publicKey,
                       KVLDRMServices::IPrivateKey** privateKey);
  ~CKeyGenerationThread();

  uint32_t Run() override;

 private:
  CRandomNumberProviderWrap* m_provider;
  KVLDRMServices::IPublicKey** m_publicKey;
  KVLDRMServices::IPrivateKey** m_privateKey;
};
