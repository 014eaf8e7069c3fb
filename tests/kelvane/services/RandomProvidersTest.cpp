#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cstring>
#include <deque>
#include <vector>

#include <cryptopp/aes.h>

#include "kelvane/services/AbortKeyGenerationProcess.h"
#include "kelvane/services/CKVLRandomPoolCryptoPPAutoRandom.h"
#include "kelvane/services/CRandomNumberProvider.h"
#include "kelvane/services/FillRandomBytes.h"
#include "kelvane/services/FromMemRndNumGenCryptoPP.h"
#include "kelvane/services/MixedSourcesGenCryptoPP.h"
#include "kelvane/services/RandomC_X917RNG.h"
#include "kelvane/services/RandomSourceFailed.h"
#include "kelvane/services/RndNumGenCryptoPP.h"

namespace {

// Gives the bytes it was handed, then a running count; refuses bytes or progress from the
// given call on (counted from 1; 0 never refuses).
class ScriptedProvider : public KVLDRMServices::IRandomNumberProvider {
 public:
  explicit ScriptedProvider(std::deque<uint8_t> bytes = {}, uint32_t refuseByteAt = 0,
                            uint32_t refuseProgressAt = 0)
      : m_bytes(std::move(bytes)), m_refuseByteAt(refuseByteAt), m_refuseProgressAt(refuseProgressAt) {}

  bool GetRandomByte(uint8_t* out) override {
    ++byteCalls;
    if (m_refuseByteAt != 0 && byteCalls >= m_refuseByteAt) return false;
    if (m_bytes.empty()) {
      *out = static_cast<uint8_t>(byteCalls);
    } else {
      *out = m_bytes.front();
      m_bytes.pop_front();
    }
    return true;
  }
  bool ReportProgress(uint32_t percent) override {
    progress.push_back(percent);
    return m_refuseProgressAt == 0 || progress.size() < m_refuseProgressAt;
  }

  uint32_t byteCalls = 0;
  std::vector<uint32_t> progress;

 private:
  std::deque<uint8_t> m_bytes;
  uint32_t m_refuseByteAt;
  uint32_t m_refuseProgressAt;
};

class ConstantProvider : public KVLDRMServices::IRandomNumberProvider {
 public:
  explicit ConstantProvider(uint8_t value) : m_value(value) {}
  bool GetRandomByte(uint8_t* out) override {
    *out = m_value;
    return true;
  }
  bool ReportProgress(uint32_t) override { return true; }

 private:
  uint8_t m_value;
};

TEST(RndNumGenCryptoPP, Word32CoversBothEndsOfTheRange) {
  struct Case {
    uint32_t min, max;
    std::deque<uint8_t> bytes;
    uint32_t expected;
  };
  const Case cases[] = {
      {7, 7, {}, 7},
      {0, 1, {0, 0, 0, 1}, 1},
      {0, 1, {0, 0, 0, 2}, 0},
      {10, 12, {0, 0, 0, 2}, 12},  // the maximum itself can come out
      {0, 0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFu},
      {1, 0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFE}, 0xFFFFFFFFu},
  };
  for (const auto& c : cases) {
    ScriptedProvider provider(c.bytes);
    RndNumGenCryptoPP generator(&provider);
    EXPECT_EQ(generator.GenerateWord32(c.min, c.max), c.expected) << c.min << ".." << c.max;
  }
}

TEST(RndNumGenCryptoPP, Word32DrawsAgainInsteadOfFavouringLowValues) {
  // Over three values, 2^32 mod 3 = 1: the single top draw 0xFFFFFFFF would make 0 more likely.
  ScriptedProvider provider({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 5});
  RndNumGenCryptoPP generator(&provider);
  EXPECT_EQ(generator.GenerateWord32(0, 2), 2u);
  EXPECT_EQ(generator.BytesServed(), 8u);

  // Just below the limit is kept.
  ScriptedProvider keeps({0xFF, 0xFF, 0xFF, 0xFE});
  RndNumGenCryptoPP kept(&keeps);
  EXPECT_EQ(kept.GenerateWord32(0, 2), 0xFFFFFFFEu % 3);
  EXPECT_EQ(kept.BytesServed(), 4u);
}

TEST(RndNumGenCryptoPP, EveryValueOfASmallRangeComesOut) {
  CRandomNumberProvider provider;
  RndNumGenCryptoPP generator(&provider);
  std::bitset<6> seen;
  for (int i = 0; i < 400 && !seen.all(); ++i) seen.set(generator.GenerateWord32(3, 8) - 3);
  EXPECT_TRUE(seen.all());
}

TEST(RandomAdapters, AProviderThatGivesNoByteStopsTheOperation) {
  ScriptedProvider failing({}, 3);
  RndNumGenCryptoPP generator(&failing);
  std::array<uint8_t, 8> block{};
  EXPECT_THROW(generator.GenerateBlock(block.data(), block.size()), RandomSourceFailed);
  EXPECT_THROW(generator.GenerateWord32(0, 100), RandomSourceFailed);

  uint8_t memory[2] = {1, 2};
  ScriptedProvider failingFallback({}, 1);
  FromMemRndNumGenCryptoPP fromMemory(memory, 2, &failingFallback);
  EXPECT_EQ(fromMemory.GenerateByte(), 1);
  EXPECT_EQ(fromMemory.GenerateByte(), 2);
  EXPECT_THROW(fromMemory.GenerateByte(), RandomSourceFailed);

  ScriptedProvider host;
  ScriptedProvider pool({}, 2);
  MixedSourcesGenCryptoPP mixed(&host, &pool, 640, 640);
  mixed.GenerateByte();
  EXPECT_THROW(mixed.GenerateByte(), RandomSourceFailed);
}

TEST(FromMemRndNumGenCryptoPP, TakesTheBufferThenTheFallback) {
  const uint8_t memory[3] = {0x11, 0x22, 0x33};
  ConstantProvider fallback(0x99);
  FromMemRndNumGenCryptoPP generator(memory, 3, &fallback);
  std::array<uint8_t, 5> out{};
  generator.GenerateBlock(out.data(), out.size());
  EXPECT_EQ(out, (std::array<uint8_t, 5>{0x11, 0x22, 0x33, 0x99, 0x99}));
}

TEST(MixedSourcesGenCryptoPP, MixesUpToTheLimitAndReportsProgress) {
  ConstantProvider host(0x0F);
  ConstantProvider pool(0xF0);
  ScriptedProvider progress;
  // Source A is the host: its bytes and its progress. Forward the bytes, record the progress.
  class HostWithProgress : public KVLDRMServices::IRandomNumberProvider {
   public:
    HostWithProgress(ConstantProvider* bytes, ScriptedProvider* progress) : m_bytes(bytes), m_progress(progress) {}
    bool GetRandomByte(uint8_t* out) override { return m_bytes->GetRandomByte(out); }
    bool ReportProgress(uint32_t percent) override { return m_progress->ReportProgress(percent); }

   private:
    ConstantProvider* m_bytes;
    ScriptedProvider* m_progress;
  } sourceA(&host, &progress);

  MixedSourcesGenCryptoPP generator(&sourceA, &pool, 640, 640);
  std::vector<uint8_t> out(700);
  generator.GenerateBlock(out.data(), out.size());
  EXPECT_EQ(out[638], 0xFF) << "the 639th byte is mixed";
  EXPECT_EQ(out[639], 0xF0) << "the 640th comes from source B alone";
  ASSERT_EQ(progress.progress.size(), 700u);
  EXPECT_EQ(progress.progress[0], 0u);
  EXPECT_EQ(progress.progress[319], 50u);
  EXPECT_EQ(progress.progress[638], 99u);
  EXPECT_EQ(progress.progress[639], 100u);
  EXPECT_EQ(progress.progress[699], 100u);
}

TEST(MixedSourcesGenCryptoPP, RefusalsOfTheHostAbort) {
  ConstantProvider pool(0);
  ScriptedProvider refusesTenthByte({}, 10);
  MixedSourcesGenCryptoPP generator(&refusesTenthByte, &pool, 640, 640);
  for (int i = 0; i < 9; ++i) generator.GenerateByte();
  EXPECT_THROW(generator.GenerateByte(), AbortKeyGenerationProcess);
  EXPECT_EQ(refusesTenthByte.progress.size(), 9u) << "no progress is reported for the refused byte";

  ScriptedProvider refusesFirstProgress({}, 0, 1);
  MixedSourcesGenCryptoPP stopped(&refusesFirstProgress, &pool, 640, 640);
  EXPECT_THROW(stopped.GenerateByte(), AbortKeyGenerationProcess);
}

TEST(CKVLRandomPoolCryptoPPAutoRandom, DrawsOnlyFromAnInitialisedPool) {
  CKVLRandomPoolCryptoPPAutoRandom pool;
  uint8_t byte = 0;
  const int32_t one = 1, zero = 0;
  EXPECT_EQ(pool.GenerateRandom(&one, &byte), 0);
  EXPECT_EQ(pool.InitializePool(0), 1);
  EXPECT_EQ(pool.GenerateRandom(&zero, &byte), 0);
  EXPECT_EQ(pool.GenerateRandom(&one, nullptr), 0);
  EXPECT_EQ(pool.GenerateRandom(&one, &byte), 1);
}

// Not a test of randomness: it catches a source stuck on few values or a filler that leaves
// parts of the buffer alone.
TEST(RandomSources, EveryByteValueAppearsInOneMebibyte) {
  constexpr uint32_t kSize = 1 << 20;
  auto allValues = [](const std::vector<uint8_t>& bytes) {
    std::bitset<256> seen;
    for (uint8_t b : bytes) seen.set(b);
    return seen.all();
  };
  std::vector<uint8_t> bytes(kSize);

  CKVLRandomPoolCryptoPPAutoRandom pool;
  pool.InitializePool(0);
  const int32_t count = kSize;
  ASSERT_EQ(pool.GenerateRandom(&count, bytes.data()), 1);
  EXPECT_TRUE(allValues(bytes)) << "pool";

  std::fill(bytes.begin(), bytes.end(), 0);
  ASSERT_EQ(FillRandomBytes(bytes.data(), kSize), 1);
  EXPECT_TRUE(allValues(bytes)) << "FillRandomBytes";

  std::fill(bytes.begin(), bytes.end(), 0);
  std::array<uint8_t, 32> keyAndSeed{};
  ASSERT_EQ(GenerateX917Bytes(keyAndSeed.data(), bytes.data(), kSize), 1);
  EXPECT_TRUE(allValues(bytes)) << "X9.17";

  CRandomNumberProvider provider;
  std::bitset<256> seen;
  for (int i = 0; i < 1 << 16; ++i) {
    uint8_t byte;
    ASSERT_TRUE(provider.GetRandomByte(&byte));
    seen.set(byte);
  }
  EXPECT_TRUE(seen.all()) << "provider";
}

TEST(FillRandomBytes, RefusesANullBufferAndAcceptsNothingToFill) {
  EXPECT_EQ(FillRandomBytes(nullptr, 4), 0);
  uint8_t byte = 0;
  EXPECT_EQ(FillRandomBytes(&byte, 0), 1);
}

TEST(GenerateX917Bytes, FollowsTheX917Steps) {
  // With K the key and V the seed: R = E(V ^ I) and the new seed is E(R ^ I), for the unknown
  // intermediate I. So I = D(R) ^ V, and the new seed must equal E(R ^ D(R) ^ V).
  std::array<uint8_t, 32> keyAndSeed;
  for (int i = 0; i < 32; ++i) keyAndSeed[i] = static_cast<uint8_t>(i * 7 + 1);
  const std::array<uint8_t, 16> seedBefore = [&] {
    std::array<uint8_t, 16> s;
    std::memcpy(s.data(), keyAndSeed.data() + 16, 16);
    return s;
  }();
  std::array<uint8_t, 16> out{};
  ASSERT_EQ(GenerateX917Bytes(keyAndSeed.data(), out.data(), 16), 1);

  std::array<uint8_t, 16> block;  // R: the bytes are handed out from the last to the first
  for (int i = 0; i < 16; ++i) block[i] = out[15 - i];
  CryptoPP::AES::Decryption decrypt(keyAndSeed.data(), 16);
  CryptoPP::AES::Encryption encrypt(keyAndSeed.data(), 16);
  std::array<uint8_t, 16> intermediate;
  decrypt.ProcessAndXorBlock(block.data(), seedBefore.data(), intermediate.data());
  std::array<uint8_t, 16> expectedSeed;
  for (int i = 0; i < 16; ++i) expectedSeed[i] = block[i] ^ intermediate[i];
  encrypt.ProcessBlock(expectedSeed.data());
  EXPECT_EQ(0, std::memcmp(expectedSeed.data(), keyAndSeed.data() + 16, 16));

  // Seventeen bytes take a second block: the seed moves on twice.
  auto seedAfterOne = expectedSeed;
  ASSERT_EQ(GenerateX917Bytes(keyAndSeed.data(), std::vector<uint8_t>(17).data(), 17), 1);
  EXPECT_NE(0, std::memcmp(seedAfterOne.data(), keyAndSeed.data() + 16, 16));

  auto untouched = keyAndSeed;
  EXPECT_EQ(GenerateX917Bytes(keyAndSeed.data(), nullptr, 4), 0);
  EXPECT_EQ(untouched, keyAndSeed);
  EXPECT_EQ(GenerateX917Bytes(nullptr, out.data(), 4), 0);
}

TEST(GenerateX917Bytes, TwoCallsWithTheSameKeyAndSeedDiffer) {
  // The time vector comes from the kernel, not from a clock two calls in a row may share.
  std::array<uint8_t, 32> first{}, second{};
  std::array<uint8_t, 16> a{}, b{};
  ASSERT_EQ(GenerateX917Bytes(first.data(), a.data(), 16), 1);
  ASSERT_EQ(GenerateX917Bytes(second.data(), b.data(), 16), 1);
  EXPECT_NE(a, b);
}

}  // namespace
