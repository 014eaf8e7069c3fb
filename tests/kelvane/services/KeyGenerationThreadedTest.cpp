#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "kelvane/services/CConsumerMailbox.h"
#include "kelvane/services/CConsumerThread.h"
#include "kelvane/services/CRandomNumberProvider.h"
#include "kelvane/services/GenerateKeyPair.h"

namespace {

// The host's side of key generation: bytes from the services' pool, every progress report
// kept, and a refusal of the byte or report counted from 1 (0 never refuses).
class HostSource : public KVLDRMServices::IRandomNumberProvider {
 public:
  explicit HostSource(uint32_t refuseByteAt = 0, uint32_t refuseProgressAt = 0)
      : m_refuseByteAt(refuseByteAt), m_refuseProgressAt(refuseProgressAt) {}
  bool GetRandomByte(uint8_t* out) override {
    ++bytes;
    if (m_refuseByteAt && bytes >= m_refuseByteAt) return false;
    return m_pool.GetRandomByte(out);
  }
  bool ReportProgress(uint32_t percent) override {
    ++reports;
    if (percent < last) regressed = true;
    last = percent;
    return !(m_refuseProgressAt && reports >= m_refuseProgressAt);
  }
  uint32_t bytes = 0, reports = 0, last = 0;
  bool regressed = false;

 private:
  CRandomNumberProvider m_pool;
  uint32_t m_refuseByteAt, m_refuseProgressAt;
};

TEST(KeyGeneration, CompletesOnItsThreadWithProgress) {
  HostSource source;
  KVLDRMServices::IPublicKey* publicKey = nullptr;
  KVLDRMServices::IPrivateKey* privateKey = nullptr;
  ASSERT_TRUE(GenerateKeyPairWithProgress(&publicKey, &privateKey, &source));
  std::unique_ptr<KVLDRMServices::IPublicKey> publicOwner(publicKey);
  std::unique_ptr<KVLDRMServices::IPrivateKey> privateOwner(privateKey);
  ASSERT_TRUE(publicKey && privateKey);
  // Two 1024-bit prime candidates take at least 256 bytes, each mixed with one of the host.s.
  EXPECT_GE(source.bytes, 256u);
  EXPECT_EQ(source.last, 100u);
  EXPECT_FALSE(source.regressed);

  EXPECT_TRUE(privateKey->MatchesPublicKey(publicKey));
  std::array<uint8_t, 20> digest{1, 2, 3};
  std::array<uint8_t, 256> signature{};
  ASSERT_TRUE(privateKey->Sign(signature.data(), digest.data()));
  EXPECT_TRUE(publicKey->Verify(signature.data(), digest.data()));
}

TEST(KeyGeneration, TheHostCanStopIt) {
  struct Case {
    const char* name;
    uint32_t refuseByteAt, refuseProgressAt;
  };
  // The thread draws at least 256 bytes and each byte served is followed by a report, so the
  // hundredth report comes before the key is done however fast the thread computes.
  for (const Case& c : {Case{"first progress report refused", 0, 1}, Case{"fifth byte refused", 5, 0},
                        Case{"progress refused midway", 0, 100}}) {
    HostSource source(c.refuseByteAt, c.refuseProgressAt);
    KVLDRMServices::IPublicKey* publicKey = reinterpret_cast<KVLDRMServices::IPublicKey*>(1);
    KVLDRMServices::IPrivateKey* privateKey = reinterpret_cast<KVLDRMServices::IPrivateKey*>(1);
    EXPECT_FALSE(GenerateKeyPairWithProgress(&publicKey, &privateKey, &source)) << c.name;
    EXPECT_EQ(publicKey, nullptr) << c.name;
    EXPECT_EQ(privateKey, nullptr) << c.name;
  }
}

TEST(KeyGeneration, StoppedDirectlyByTheSourceGivesNoKeys) {
  HostSource source(0, 1);
  KVLDRMServices::IPublicKey* publicKey = nullptr;
  KVLDRMServices::IPrivateKey* privateKey = nullptr;
  EXPECT_FALSE(GenerateKeyPair(&publicKey, &privateKey, &source));
  EXPECT_EQ(publicKey, nullptr);
  EXPECT_EQ(privateKey, nullptr);
}

TEST(CConsumerMailbox, RequestsAreAnsweredOnce) {
  CConsumerMailbox mailbox;
  EXPECT_EQ(mailbox.PostRequest(0), 0);
  EXPECT_EQ(mailbox.PostRequest(CConsumerMailbox::kAreaSize + 1), 0);
  uint32_t count = 99;
  EXPECT_EQ(mailbox.PeekRequest(&count), 0) << "nothing pending";
  EXPECT_EQ(count, 99u);

  // A one-byte reply delivers that byte and no more of the area.
  std::array<uint8_t, 4> source{0xA1, 0xB2, 0xC3, 0xD4};
  std::array<uint8_t, 4> destination{};
  std::thread consumer([&] {
    mailbox.PostRequest(1);
    EXPECT_EQ(mailbox.WaitForReply(destination.data()), 1);
  });
  while (!mailbox.PeekRequest(&count)) std::this_thread::yield();
  EXPECT_EQ(count, 1u);
  mailbox.Reply(source.data());
  consumer.join();
  EXPECT_EQ(destination, (std::array<uint8_t, 4>{0xA1, 0, 0, 0}));

  // An abort while the consumer waits is an empty reply.
  destination.fill(7);
  std::atomic<int> answer{-1};
  std::thread waiting([&] {
    mailbox.PostRequest(2);
    answer = mailbox.WaitForReply(destination.data());
  });
  while (!mailbox.PeekRequest(&count)) std::this_thread::yield();
  mailbox.RefuseRequest();
  waiting.join();
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(destination, (std::array<uint8_t, 4>{7, 7, 7, 7}));

  std::thread aborted([&] {
    mailbox.PostRequest(1);
    answer = mailbox.WaitForReply(destination.data());
  });
  mailbox.Abort();
  aborted.join();
  EXPECT_EQ(answer, 0);
  mailbox.Close();
}

TEST(CConsumerThread, TheBaseBodyEndsOnTheFirstEmptyReply) {
  CConsumerMailbox mailbox;
  CConsumerThread thread(&mailbox);
  ASSERT_EQ(thread.Start(), 1);
  uint32_t count = 0;
  const uint8_t byte = 5;
  for (int served = 0; served < 3;) {
    if (mailbox.PeekRequest(&count)) {
      EXPECT_EQ(thread.IsFinished(), 0);
      mailbox.Reply(&byte);
      ++served;
    }
  }
  while (!mailbox.PeekRequest(&count)) std::this_thread::yield();
  mailbox.RefuseRequest();
  EXPECT_EQ(thread.WaitUntilFinished(), 1);
  EXPECT_EQ(thread.IsFinished(), 1);
  mailbox.Close();
}

}  // namespace
