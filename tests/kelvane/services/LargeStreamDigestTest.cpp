// Digests of streams just past 4 GiB, where a 32-bit byte count would wrap. The streams are made
// on the fly from one repeated buffer. Each takes one to two minutes, so the tests are disabled
// by default; run them with --gtest_also_run_disabled_tests --gtest_filter='*FourGib*'.
#include <gtest/gtest.h>

#include <cstring>

#include "kelvane/services/ByteAes.h"
#include "kelvane/services/CContentHashGeneratorAESHash.h"
#include "kelvane/services/CDaviesMeyerDigest.h"
#include "kelvane/services/CryptoTestSupport.h"
#include "kelvane/services/FastAes.h"
#include "kelvane/services/PublicKeyMaterial.h"

namespace {

constexpr uint64_t kFourGib = uint64_t{1} << 32;
constexpr uint32_t kChunk = 1 << 20;

// One AES-hash compression of a zero block, H = E_H(0), on the fastest path at hand. The
// processor is asked once: in a virtual machine each CPUID costs more than the block.
void CompressZeroBlock(uint8_t chain[16]) {
  static const uint8_t zero[16] = {};
  static const bool processor = FastAes::HasAesInstructions();
  if (processor) {
    FastAes::AesNiSchedule schedule;
    FastAes::AesNiExpandKey128(chain, &schedule);
    FastAes::AesNiEcbEncrypt128(zero, chain, 16, &schedule);
  } else {
    FastAes::EncryptBlock128(chain, zero, chain);
  }
}

TEST(LargeStreamDigest, DISABLED_AesHashOfFourGibAndOneByteMore) {
  const Bytes zeros(kChunk, 0);
  KVLDRMServices::CContentHashGeneratorAESHash exact, oneMore;
  for (uint64_t done = 0; done < kFourGib; done += kChunk) {
    exact.Update(zeros.data(), kChunk);
    oneMore.Update(zeros.data(), kChunk);
  }
  const uint8_t last = 0x31;
  oneMore.Update(&last, 1);
  uint8_t exactDigest[16], oneMoreDigest[16];
  ASSERT_TRUE(exact.Final(exactDigest)) << "a 4 GiB stream was taken for an empty one";
  ASSERT_TRUE(oneMore.Final(oneMoreDigest));

  uint8_t chain[16];
  PublicKeyMaterial::AesHashInitialValue(chain);
  for (uint64_t block = 0; block < kFourGib / 16; ++block) CompressZeroBlock(chain);
  EXPECT_EQ(ToHex(exactDigest, 16), ToHex(chain, 16));
  uint8_t padded[16] = {last};
  uint8_t encrypted[16];
  FastAes::EncryptBlock128(chain, padded, encrypted);
  for (int i = 0; i < 16; ++i) chain[i] = encrypted[i] ^ padded[i];
  EXPECT_EQ(ToHex(oneMoreDigest, 16), ToHex(chain, 16));
}

TEST(LargeStreamDigest, DISABLED_DaviesMeyerOfFourGibAndOneByte) {
  // Every whole block is the same, so the reference needs one key schedule for all of them.
  const Bytes block = FromHex("000102030405060708090a0b0c0d0e0f");
  Bytes stream(kChunk);
  for (uint32_t i = 0; i < kChunk; i += 16) std::memcpy(stream.data() + i, block.data(), 16);
  const Bytes iv = FromHex("00112233445566778899aabbccddeeff");
  ByteAes::CDaviesMeyerDigest digest(iv.data());
  for (uint64_t done = 0; done < kFourGib; done += kChunk) ASSERT_TRUE(digest.Update(stream.data(), kChunk));
  const uint8_t last = 0x31;
  ASSERT_TRUE(digest.Update(&last, 1));
  uint8_t result[16];
  ASSERT_TRUE(digest.Final(result));

  FastAes::AesDecryptContext context;
  FastAes::AesDecryptKey128(block.data(), &context);
  uint8_t chain[16];
  std::memcpy(chain, iv.data(), 16);
  for (uint64_t b = 0; b < kFourGib / 16; ++b) {
    uint8_t decrypted[16];
    FastAes::AesDecryptBlock(chain, decrypted, &context);
    for (int i = 0; i < 16; ++i) chain[i] ^= decrypted[i];
  }
  // The last byte, 0x80, zeros and (4 GiB + 1) x 8 bits = 0x0000000800000008.
  const Bytes padding = FromHex("31800000000000000000000800000008");
  uint8_t decrypted[16];
  ByteAes::DecryptBlockWithKey(padding.data(), chain, decrypted);
  for (int i = 0; i < 16; ++i) chain[i] ^= decrypted[i];
  EXPECT_EQ(ToHex(result, 16), ToHex(chain, 16));
}

}  // namespace
