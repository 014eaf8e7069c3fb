#include "kelvane/services/GenerateKeyPair.h"

#include <memory>
#include <thread>
#include <vector>

#include <cryptopp/queue.h>

#include "kelvane/services/CConsumerMailbox.h"
#include "kelvane/services/CKeyGenerationThread.h"
#include "kelvane/services/CLockedBuffer.h"
#include "kelvane/services/CPrivateKey.h"
#include "kelvane/services/CPublicKey.h"
#include "kelvane/services/MixedSourcesGenCryptoPP.h"
#include "kelvane/services/ProgressForwardGenerator.h"
#include "kelvane/services/RsaPssScheme.h"

namespace {
// The host's bytes are mixed into this many of the generator's first bytes, and progress runs
// from 0 to 100 % over as many.
constexpr uint32_t kMixedBytes = 640;

}  // namespace

bool GenerateKeyPair(KVLDRMServices::IPublicKey** publicKey, KVLDRMServices::IPrivateKey** privateKey,
                     KVLDRMServices::IRandomNumberProvider* source) {
  if (!publicKey || !privateKey || !source) return false;
  *publicKey = nullptr;
  *privateKey = nullptr;
  try {
    auto pool = std::make_unique<ProgressForwardGenerator>();
    pool->SetProgressTarget(source);
    MixedSourcesGenCryptoPP generator(source, pool.get(), kMixedBytes, kMixedBytes);
    CryptoPP::RSA::PrivateKey key;
    key.GenerateRandomWithKeySize(generator, kRsaModulusBits);
    CryptoPP::RSA::PublicKey publicPart(key);

    CryptoPP::ByteQueue privateQueue, publicQueue;
    key.DEREncode(privateQueue);
    publicPart.DEREncode(publicQueue);
    CLockedBuffer privateDer(static_cast<size_t>(privateQueue.MaxRetrievable()));
    privateQueue.Get(privateDer.data(), privateDer.size());
    std::vector<uint8_t> publicDer(static_cast<size_t>(publicQueue.MaxRetrievable()));
    publicQueue.Get(publicDer.data(), publicDer.size());

    std::unique_ptr<KVLDRMServices::IPublicKey> newPublic(
        KVLDRMServices::CreatePublicKey(publicDer.data(), static_cast<uint32_t>(publicDer.size())));
    std::unique_ptr<KVLDRMServices::IPrivateKey> newPrivate(
        KVLDRMServices::CreatePrivateKey(privateDer.data(), static_cast<uint32_t>(privateDer.size())));
    if (!newPublic || !newPrivate) return false;
    *publicKey = newPublic.release();
    *privateKey = newPrivate.release();
  } catch (const CryptoPP::Exception&) {
    // Stopped by the source (AbortKeyGenerationProcess) or a pool without bytes.
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  source->ReportProgress(100);
  return true;
}

bool GenerateKeyPairWithProgress(KVLDRMServices::IPublicKey** publicKey,
                                 KVLDRMServices::IPrivateKey** privateKey,
                                 KVLDRMServices::IRandomNumberProvider* source) {
  if (!publicKey || !privateKey || !source) return false;
  *publicKey = nullptr;
  *privateKey = nullptr;
  CConsumerMailbox mailbox;
  bool aborted = false;
  {
    CKeyGenerationThread thread(&mailbox, publicKey, privateKey);
    if (!thread.Start()) return false;
    uint32_t served = 0;
    for (;;) {
      if (thread.IsFinished()) {
        source->ReportProgress(100);
        break;
      }
      uint32_t requested = 0;
      if (mailbox.PeekRequest(&requested)) {
        uint8_t byte = 0;
        if (!source->GetRandomByte(&byte)) {
          aborted = true;
          mailbox.RefuseRequest();
          break;
        }
        ++served;
        mailbox.Reply(&byte);
      } else {
        // The thread is computing rather than asking: let it have the processor.
        std::this_thread::yield();
      }
      const uint32_t percent = served < kMixedBytes ? served * 100 / kMixedBytes : 100;
      if (!source->ReportProgress(percent)) {
        aborted = true;
        mailbox.Abort();
        break;
      }
    }
    thread.WaitUntilFinished();
  }
  mailbox.Close();
  // A generation that failed on its own (a pool without bytes) leaves both keys null.
  return !aborted && *publicKey && *privateKey;
}
