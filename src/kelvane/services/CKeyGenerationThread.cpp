#include "kelvane/services/CKeyGenerationThread.h"

#include "kelvane/services/CRandomNumberProviderWrap.h"
#include "kelvane/services/GenerateKeyPair.h"

CKeyGenerationThread::CKeyGenerationThread(CConsumerMailbox* mailbox, KVLDRMServices::IPublicKey** publicKey,
                                           KVLDRMServices::IPrivateKey** privateKey)
    : CConsumerThread(mailbox),
      m_provider(new CRandomNumberProviderWrap(mailbox)),
      m_publicKey(publicKey),
      m_privateKey(privateKey) {}

CKeyGenerationThread::~CKeyGenerationThread() {
  // The thread uses the provider until it ends.
  WaitForThread();
  delete m_provider;
}

uint32_t CKeyGenerationThread::Run() {
  return GenerateKeyPair(m_publicKey, m_privateKey, m_provider) ? 1 : 0;
}
