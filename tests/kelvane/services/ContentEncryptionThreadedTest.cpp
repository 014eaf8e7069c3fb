/*
 * Runs several threads through one shared encryption and compares their sectors with the same work
 * done beforehand on a single thread.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "kelvane/services/CContentAccessKey.h"
#include "kelvane/services/CContentEncryption.h"
#include "kelvane/services/CryptoTestSupport.h"
#include "kelvane/services/FastAes.h"

namespace {

// One encryption serves the data receiver's threads at once: it only reads its keys, and the
// feature state the wrappers consult may be queried meanwhile.
TEST(ContentEncryptionThreaded, SeveralThreadsEncryptWithOneEncryption) {
  KVLDRMServices::CContentAccessKey key;
  const Bytes secret = RandomBytes(16, 51);
  key.AddSecret(secret.data());
  KVLDRMServices::CContentEncryption encryption;
  ASSERT_TRUE(encryption.SetAccessKey(&key));

  constexpr int kThreads = 4;
  constexpr uint32_t kSectors = 24;
  std::vector<Bytes> alone, together;
  for (int t = 0; t < kThreads; ++t) {
    alone.push_back(RandomBytes(kSectors * 2048, 60 + t));
    together.push_back(alone.back());
    // These results are finished before any thread starts and serve as the reference.
    ASSERT_TRUE(encryption.Encrypt(1000 * t, alone.back().data(), kSectors));
  }
  std::vector<std::thread> threads;
  // Elements of type int are separate objects that threads may write at once; the packed bits of a
  // vector of bool would not be.
  std::vector<int> results(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it, and it confines the thread to
    // its own slot and buffer.
    threads.emplace_back([&, t] {
      uint32_t flags = 0;
      FastAes::QueryCryptoFeatures(&flags);
      FastAes::GetCryptoFeatures(&flags);
      // Encrypting, decrypting and encrypting again leaves the data encrypted once, as in alone.
      results[t] = encryption.Encrypt(1000 * t, together[t].data(), kSectors) &&
                   encryption.Decrypt(1000 * t, together[t].data(), kSectors) &&
                   encryption.Encrypt(1000 * t, together[t].data(), kSectors);
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(results[t], 1);
    EXPECT_EQ(together[t], alone[t]) << "thread " << t;
  }
}

}  // namespace
