#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "kelvane/services/FastAes.h"
#include "kelvane/services/CryptoTestSupport.h"
#include "support/ImageReaders.h"
#include "support/TemporaryFolder.h"

using namespace FastAes;

namespace {

// FIPS-197 Appendix C: the same plaintext under keys of 128, 192 and 256 bits.
struct BlockVector {
  const char* key;
  const char* cipher;
};

const BlockVector kFipsVectors[] = {
    {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "8ea2b7ca516745bfeafc49904b496089"},
};
const char kFipsPlain[] = "00112233445566778899aabbccddeeff";

TEST(FastAesBlock, FipsVectorsWithTheLengthInBytesAndInBits) {
  const Bytes plain = FromHex(kFipsPlain);
  for (const auto& vector : kFipsVectors) {
    const Bytes key = FromHex(vector.key);
    const int bytes = static_cast<int>(key.size());
    for (int length : {bytes, bytes * 8}) {
      SCOPED_TRACE(length);
      AesEncryptContext encrypt;
      AesDecryptContext decrypt;
      ASSERT_EQ(AesEncryptKey(key.data(), length, &encrypt), 0);
      ASSERT_EQ(AesDecryptKey(key.data(), length, &decrypt), 0);
      EXPECT_EQ(encrypt.rounds, (bytes / 4 + 6) * 16);
      uint8_t out[16];
      ASSERT_EQ(AesEncryptBlock(plain.data(), out, &encrypt), 0);
      EXPECT_EQ(ToHex(out, 16), vector.cipher);
      ASSERT_EQ(AesDecryptBlock(out, out, &decrypt), 0);
      EXPECT_EQ(ToHex(out, 16), kFipsPlain);
    }
  }
}

TEST(FastAesBlock, ProcessorPathGivesTheFips128Vector) {
  if (!HasAesInstructions()) GTEST_SKIP() << "this processor has no AES instructions";
  const Bytes key = FromHex(kFipsVectors[0].key);
  const Bytes plain = FromHex(kFipsPlain);
  AesNiSchedule schedule;
  ASSERT_EQ(AesNiExpandKey128(key.data(), &schedule), 0);
  uint8_t out[16];
  ASSERT_EQ(AesNiEcbEncrypt128(plain.data(), out, 16, &schedule), 0);
  EXPECT_EQ(ToHex(out, 16), kFipsVectors[0].cipher);
  ASSERT_EQ(AesNiEcbDecrypt128(out, out, 16, &schedule), 0);
  EXPECT_EQ(ToHex(out, 16), kFipsPlain);
  // The schedule is the FIPS-197 key expansion: its last round key is in Appendix A.1.
  AesNiExpandKey128(FromHex("2b7e151628aed2a6abf7158809cf4f3c").data(), &schedule);
  EXPECT_EQ(ToHex(schedule.roundKeys + 160, 16), "d014f9a8c9ee2589e13f0cc8b6630ca6");
}

TEST(FastAesBlock, RefusesWhatItCannotTake) {
  const Bytes key = FromHex(kFipsVectors[2].key);
  AesEncryptContext context;
  std::memset(&context, 0xAB, sizeof context);
  const AesEncryptContext before = context;
  EXPECT_EQ(AesEncryptKey(key.data(), 20, &context), -1);
  EXPECT_EQ(AesEncryptKey(key.data(), 64, &context), -1);
  EXPECT_EQ(std::memcmp(&context, &before, sizeof context), 0);
  AesDecryptContext decrypt{};
  EXPECT_EQ(AesDecryptKey(key.data(), 20, &decrypt), -1);

  // A context that was never set up: no block, no mode.
  AesEncryptContext empty{};
  uint8_t in[32] = {};
  uint8_t out[32];
  std::memset(out, 0x5A, sizeof out);
  EXPECT_EQ(AesEncryptBlock(in, out, &empty), -1);
  EXPECT_EQ(AesEcbEncrypt(in, out, 16, &empty), 1);
  EXPECT_EQ(AesDecryptBlock(in, out, &decrypt), -1);
  EXPECT_EQ(out[0], 0x5A);

  ASSERT_EQ(AesEncryptKey(key.data(), 32, &context), 0);
  EXPECT_EQ(AesEcbEncrypt(in, out, 20, &context), 1);
  uint8_t chain[16] = {};
  EXPECT_EQ(AesCbcEncrypt(in, out, 17, chain, &context), 1);
  EXPECT_EQ(out[0], 0x5A);
  EXPECT_EQ(AesEcbEncrypt(in, out, 0, &context), 0);
  EXPECT_EQ(out[0], 0x5A);
}

TEST(FastAesBlock, ProcessorRoutinesCheckTheirLengths) {
  if (!HasAesInstructions()) GTEST_SKIP() << "this processor has no AES instructions";
  AesNiSchedule schedule;
  AesNiExpandKey128(FromHex(kFipsVectors[0].key).data(), &schedule);
  uint8_t in[48] = {};
  uint8_t out[48];
  const uint8_t iv[16] = {};
  uint8_t ivs[1][16] = {};
  for (size_t length : {size_t{0}, size_t{20}, size_t{47}}) {
    SCOPED_TRACE(length);
    std::memset(out, 0x5A, sizeof out);
    EXPECT_EQ(AesNiEcbEncrypt128(in, out, length, &schedule), 1);
    EXPECT_EQ(AesNiEcbDecrypt128(in, out, length, &schedule), 1);
    EXPECT_EQ(AesNiCbcEncrypt128(in, out, length, &schedule, iv), 1);
    EXPECT_EQ(AesNiCbcDecrypt128(in, out, length, &schedule, iv), 1);
    EXPECT_EQ(AesNiCbcDecryptInPlace128(out, length, &schedule, iv), 1);
    EXPECT_EQ(AesNiCbcEncryptStreams128(in, out, length, 1, &schedule, ivs), 1);
    EXPECT_EQ(out[0], 0x5A);
  }
}

// NIST SP 800-38A, Appendix F: four blocks of plaintext under each key size and mode.
const char kModePlain[] =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char kModeIv[] = "000102030405060708090a0b0c0d0e0f";
const char kModeCounter[] = "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff";

enum class Mode { Ecb, Cbc, Cfb, Ofb, Ctr };

struct ModeVector {
  const char* name;
  Mode mode;
  const char* key;
  const char* cipher;
};

const char kKey128[] = "2b7e151628aed2a6abf7158809cf4f3c";
const char kKey192[] = "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b";
const char kKey256[] = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";

const ModeVector kModeVectors[] = {
    {"Ecb128", Mode::Ecb, kKey128,
     "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
     "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
    {"Cbc128", Mode::Cbc, kKey128,
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"Cfb128", Mode::Cfb, kKey128,
     "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
     "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6"},
    {"Ofb128", Mode::Ofb, kKey128,
     "3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825"
     "9740051e9c5fecf64344f7a82260edcc304c6528f659c77866a510d9c1d6ae5e"},
    {"Ctr128", Mode::Ctr, kKey128,
     "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"
     "5ae4df3edbd5d35e5b4f09020db03eab1e031dda2fbe03d1792170a0f3009cee"},
    {"Ecb192", Mode::Ecb, kKey192,
     "bd334f1d6e45f25ff712a214571fa5cc974104846d0ad3ad7734ecb3ecee4eef"
     "ef7afd2270e2e60adce0ba2face6444e9a4b41ba738d6c72fb16691603c18e0e"},
    {"Cbc192", Mode::Cbc, kKey192,
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
    {"Cfb192", Mode::Cfb, kKey192,
     "cdc80d6fddf18cab34c25909c99a417467ce7f7f81173621961a2b70171d3d7a"
     "2e1e8a1dd59b88b1c8e60fed1efac4c9c05f9f9ca9834fa042ae8fba584b09ff"},
    {"Ofb192", Mode::Ofb, kKey192,
     "cdc80d6fddf18cab34c25909c99a4174fcc28b8d4c63837c09e81700c1100401"
     "8d9a9aeac0f6596f559c6d4daf59a5f26d9f200857ca6c3e9cac524bd9acc92a"},
    {"Ctr192", Mode::Ctr, kKey192,
     "1abc932417521ca24f2b0459fe7e6e0b090339ec0aa6faefd5ccc2c6f4ce8e94"
     "1e36b26bd1ebc670d1bd1d665620abf74f78a7f6d29809585a97daec58c6b050"},
    {"Ecb256", Mode::Ecb, kKey256,
     "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
     "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7"},
    {"Cbc256", Mode::Cbc, kKey256,
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    {"Cfb256", Mode::Cfb, kKey256,
     "dc7e84bfda79164b7ecd8486985d386039ffed143b28b1c832113c6331e5407b"
     "df10132415e54b92a13ed0a8267ae2f975a385741ab9cef82031623d55b1e471"},
    {"Ofb256", Mode::Ofb, kKey256,
     "dc7e84bfda79164b7ecd8486985d38604febdc6740d20b3ac88f6ad82a4fb08d"
     "71ab47a086e86eedf39d1c5bba97c4080126141d67f37be8538f5a8be740e484"},
    {"Ctr256", Mode::Ctr, kKey256,
     "601ec313775789a5b7a7f504bbf3d228f443e3ca4d62b59aca84e990cacaf5c5"
     "2b0930daa23de94ce87017ba2d84988ddfc9c58db67aada613c2dd08457941a6"},
};

void IncrementCounter128(uint8_t counter[16]) {
  for (int i = 15; i >= 0; --i)
    if (++counter[i]) break;
}

// Runs the table path's mode over the input in pieces of the given sizes, carrying the
// register and the context's position from one call to the next as a streaming caller does.
Bytes RunTableMode(const ModeVector& vector, bool encrypt, const Bytes& input,
                   const std::vector<size_t>& pieces) {
  const Bytes key = FromHex(vector.key);
  const int length = static_cast<int>(key.size());
  AesEncryptContext forward;
  AesDecryptContext backward;
  EXPECT_EQ(AesEncryptKey(key.data(), length, &forward), 0);
  EXPECT_EQ(AesDecryptKey(key.data(), length, &backward), 0);
  Bytes reg = FromHex(vector.mode == Mode::Ctr ? kModeCounter : kModeIv);
  Bytes output(input.size());
  size_t offset = 0;
  for (size_t piece : pieces) {
    const uint8_t* in = input.data() + offset;
    uint8_t* out = output.data() + offset;
    int result = -1;
    switch (vector.mode) {
      case Mode::Ecb:
        result = encrypt ? AesEcbEncrypt(in, out, piece, &forward) : AesEcbDecrypt(in, out, piece, &backward);
        break;
      case Mode::Cbc:
        result = encrypt ? AesCbcEncrypt(in, out, piece, reg.data(), &forward)
                         : AesCbcDecrypt(in, out, piece, reg.data(), &backward);
        break;
      case Mode::Cfb:
        result = encrypt ? AesCfbEncrypt(in, out, piece, reg.data(), &forward)
                         : AesCfbDecrypt(in, out, piece, reg.data(), &forward);
        break;
      case Mode::Ofb:
        result = AesOfbCrypt(in, out, piece, reg.data(), &forward);
        break;
      case Mode::Ctr:
        result = AesCtrCrypt(in, out, piece, reg.data(), IncrementCounter128, &forward);
        break;
    }
    EXPECT_EQ(result, 0);
    offset += piece;
  }
  return output;
}

class FastAesModes : public testing::TestWithParam<ModeVector> {};

TEST_P(FastAesModes, TablePathGivesTheVectorsInOneCallAndInPieces) {
  const ModeVector& vector = GetParam();
  const Bytes plain = FromHex(kModePlain);
  const Bytes cipher = FromHex(vector.cipher);
  // The stream modes take any length; pieces that end inside a block carry the position.
  const bool stream = vector.mode != Mode::Ecb && vector.mode != Mode::Cbc;
  const std::vector<std::vector<size_t>> splits =
      stream ? std::vector<std::vector<size_t>>{{64}, {1, 15, 17, 3, 28}, {7, 9, 0, 16, 31, 1}, {40, 24}}
             : std::vector<std::vector<size_t>>{{64}, {16, 32, 0, 16}};
  for (const auto& pieces : splits) {
    SCOPED_TRACE(testing::PrintToString(pieces));
    EXPECT_EQ(ToHex(RunTableMode(vector, true, plain, pieces)), vector.cipher);
    EXPECT_EQ(ToHex(RunTableMode(vector, false, cipher, pieces)), kModePlain);
  }
}

INSTANTIATE_TEST_SUITE_P(Sp800_38a, FastAesModes, testing::ValuesIn(kModeVectors),
                         [](const auto& info) { return std::string(info.param.name); });

// The processor path has 128-bit ECB and CBC only.
class FastAesProcessorModes : public testing::TestWithParam<ModeVector> {};

TEST_P(FastAesProcessorModes, GiveThe128BitVectors) {
  const ModeVector& vector = GetParam();
  if (!HasAesInstructions()) GTEST_SKIP() << "this processor has no AES instructions";
  AesNiSchedule schedule;
  AesNiExpandKey128(FromHex(vector.key).data(), &schedule);
  const Bytes plain = FromHex(kModePlain);
  const Bytes iv = FromHex(kModeIv);
  Bytes out(plain.size());
  if (vector.mode == Mode::Ecb) {
    ASSERT_EQ(AesNiEcbEncrypt128(plain.data(), out.data(), out.size(), &schedule), 0);
    EXPECT_EQ(ToHex(out), vector.cipher);
    ASSERT_EQ(AesNiEcbDecrypt128(out.data(), out.data(), out.size(), &schedule), 0);
    EXPECT_EQ(ToHex(out), kModePlain);
    return;
  }
  ASSERT_EQ(AesNiCbcEncrypt128(plain.data(), out.data(), out.size(), &schedule, iv.data()), 0);
  EXPECT_EQ(ToHex(out), vector.cipher);
  Bytes back(out.size());
  ASSERT_EQ(AesNiCbcDecrypt128(out.data(), back.data(), out.size(), &schedule, iv.data()), 0);
  EXPECT_EQ(ToHex(back), kModePlain);
  ASSERT_EQ(AesNiCbcDecryptInPlace128(out.data(), out.size(), &schedule, iv.data()), 0);
  EXPECT_EQ(ToHex(out), kModePlain);
}

INSTANTIATE_TEST_SUITE_P(Sp800_38a, FastAesProcessorModes,
                         testing::Values(kModeVectors[0], kModeVectors[1]),
                         [](const auto& info) { return std::string(info.param.name); });

class FastAesWrappers : public testing::TestWithParam<AesPath> {};

TEST_P(FastAesWrappers, ContentCbcGivesTheVectorAndLeavesTheInitialValue) {
  FORCE_AES_PATH(GetParam());
  const Bytes key = FromHex(kKey128);
  const Bytes plain = FromHex(kModePlain);
  const Bytes iv = FromHex(kModeIv);
  const std::string cipher = kModeVectors[1].cipher;
  Bytes out(plain.size());
  uint8_t next[16];
  ASSERT_EQ(ContentCbcEncrypt(iv.data(), key.data(), plain.data(), plain.size(), out.data(), next), 1);
  EXPECT_EQ(ToHex(out), cipher);
  EXPECT_EQ(ToHex(next, 16), cipher.substr(96));
  EXPECT_EQ(ToHex(iv), kModeIv);

  // Out of place and in place give the same plaintext and the same next value.
  Bytes back(out.size());
  uint8_t nextOut[16];
  uint8_t nextIn[16];
  ASSERT_EQ(ContentCbcDecrypt(iv.data(), key.data(), out.data(), out.size(), back.data(), nextOut), 1);
  ASSERT_EQ(ContentCbcDecrypt(iv.data(), key.data(), out.data(), out.size(), out.data(), nextIn), 1);
  EXPECT_EQ(ToHex(back), kModePlain);
  EXPECT_EQ(ToHex(out), kModePlain);
  EXPECT_EQ(ToHex(nextOut, 16), cipher.substr(96));
  EXPECT_EQ(ToHex(nextIn, 16), cipher.substr(96));
}

TEST_P(FastAesWrappers, ContentCbcRefusesWhatItCannotTake) {
  FORCE_AES_PATH(GetParam());
  const Bytes key = FromHex(kKey128);
  uint8_t iv[16] = {};
  uint8_t data[32] = {};
  uint8_t out[32];
  std::memset(out, 0x5A, sizeof out);
  EXPECT_EQ(ContentCbcEncrypt(iv, key.data(), data, 20, out, nullptr), 0);
  EXPECT_EQ(ContentCbcEncrypt(iv, key.data(), data, 0, out, nullptr), 0);
  EXPECT_EQ(ContentCbcDecrypt(iv, key.data(), data, 17, out, nullptr), 0);
  EXPECT_EQ(ContentCbcEncrypt(nullptr, key.data(), data, 16, out, nullptr), 0);
  EXPECT_EQ(ContentCbcDecrypt(iv, nullptr, data, 16, out, nullptr), 0);
  EXPECT_EQ(out[0], 0x5A);
}

TEST_P(FastAesWrappers, InterleavedStreamsEqualOneCallPerStream) {
  FORCE_AES_PATH(GetParam());
  const Bytes key = RandomBytes(16, 1);
  // 13 streams: a group of eight, one of four and a single one.
  const size_t count = 13;
  const Bytes plain = RandomBytes(count * 2048, 2);
  const Bytes ivs = RandomBytes(count * 16, 3);
  Bytes together(plain.size());
  ASSERT_EQ(ContentCbcEncryptStreams(reinterpret_cast<const uint8_t(*)[16]>(ivs.data()), key.data(),
                                     plain.data(), 2048, count, together.data()), 1);
  for (size_t i = 0; i < count; ++i) {
    Bytes one(2048);
    ASSERT_EQ(ContentCbcEncrypt(ivs.data() + 16 * i, key.data(), plain.data() + 2048 * i, 2048,
                                one.data(), nullptr), 1);
    EXPECT_EQ(std::memcmp(one.data(), together.data() + 2048 * i, 2048), 0) << "stream " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, FastAesWrappers, testing::Values(AesPath::Table, AesPath::Processor),
                         PathName);

TEST(FastAesWrappers, BothPathsGiveTheSameSectors) {
  if (!HasAesInstructions()) GTEST_SKIP() << "this processor has no AES instructions";
  const Bytes key = RandomBytes(16, 4);
  const Bytes iv = RandomBytes(16, 5);
  const Bytes plain = RandomBytes(4 * 2048, 6);
  Bytes table(plain.size()), processor(plain.size());
  uint8_t nextTable[16], nextProcessor[16];
  {
    ForcedAesPath path(AesPath::Table);
    ASSERT_EQ(ContentCbcEncrypt(iv.data(), key.data(), plain.data(), plain.size(), table.data(), nextTable), 1);
  }
  {
    ForcedAesPath path(AesPath::Processor);
    ASSERT_EQ(ContentCbcEncrypt(iv.data(), key.data(), plain.data(), plain.size(), processor.data(), nextProcessor), 1);
  }
  EXPECT_EQ(table, processor);
  EXPECT_EQ(ToHex(nextTable, 16), ToHex(nextProcessor, 16));
}

TEST(FastAesWrappers, CbcOverRandomSectorsEqualsOpenssl) {
  TemporaryFolder folder;
  const size_t sectors = 6;
  const Bytes key = RandomBytes(16, 7);
  const Bytes data = RandomBytes(sectors * 2048, 8);
  const Bytes ivs = RandomBytes(sectors * 16, 9);
  for (size_t s = 0; s < sectors; ++s) {
    SCOPED_TRACE(s);
    const std::string plainPath = folder.File("plain" + std::to_string(s));
    const std::string cipherPath = folder.File("cipher" + std::to_string(s));
    WriteFileBytes(plainPath, std::string_view(reinterpret_cast<const char*>(data.data()) + 2048 * s, 2048));
    const CommandResult run = RunCommand("openssl enc -aes-128-cbc -nopad -K " + ToHex(key) + " -iv " +
                                         ToHex(ivs.data() + 16 * s, 16) + " -in " + ShellQuote(plainPath) +
                                         " -out " + ShellQuote(cipherPath));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string expected = ReadFileBytes(cipherPath);
    ASSERT_EQ(expected.size(), 2048u);
    for (AesPath path : {AesPath::Table, AesPath::Processor}) {
      ForcedAesPath forced(path);
      if (!forced.Ok()) continue;
      Bytes out(2048);
      ASSERT_EQ(ContentCbcEncrypt(ivs.data() + 16 * s, key.data(), data.data() + 2048 * s, 2048, out.data(), nullptr), 1);
      EXPECT_EQ(std::memcmp(out.data(), expected.data(), 2048), 0);
      ASSERT_EQ(ContentCbcDecrypt(ivs.data() + 16 * s, key.data(), out.data(), 2048, out.data(), nullptr), 1);
      EXPECT_EQ(std::memcmp(out.data(), data.data() + 2048 * s, 2048), 0);
    }
  }
}

TEST(FastAesCounter, Ctr32WrapsToZeroAfterItsLastValue) {
  const Bytes key = FromHex(kKey128);
  const Bytes zeros(32, 0);
  Bytes out(32);
  ASSERT_EQ(Ctr32Crypt128(key.data(), 0xFFFFFFFF, zeros.data(), 20, out.data()), 1);
  uint8_t counter[16] = {};
  std::memset(counter + 12, 0xFF, 4);
  uint8_t expected[16];
  EncryptBlock128(key.data(), counter, expected);
  EXPECT_EQ(ToHex(out.data(), 16), ToHex(expected, 16));
  std::memset(counter, 0, 16);
  EncryptBlock128(key.data(), counter, expected);
  EXPECT_EQ(ToHex(out.data() + 16, 4), ToHex(expected, 4));
  EXPECT_EQ(Ctr32Crypt128(nullptr, 0, zeros.data(), 16, out.data()), 0);
}

TEST(FastAesCounter, Ctr64CarriesWithinItsLastEightBytes) {
  const Bytes key = FromHex(kKey128);
  const Bytes zeros(16, 0);
  Bytes out(16);
  Bytes counter = FromHex("0102030405060708ffffffffffffffff");
  const Bytes first = counter;
  ASSERT_EQ(Ctr64Crypt128(key.data(), counter.data(), zeros.data(), 16, out.data()), 1);
  EXPECT_EQ(ToHex(counter), "01020304050607080000000000000000");
  uint8_t expected[16];
  EncryptBlock128(key.data(), first.data(), expected);
  EXPECT_EQ(ToHex(out), ToHex(expected, 16));
  EXPECT_EQ(Ctr64Crypt128(key.data(), nullptr, zeros.data(), 16, out.data()), 0);
}

TEST(FastAesFeatures, QueryAnswersTheSameAndTheSwitchFollowsSet) {
  uint32_t first = 7, second = 7;
  ASSERT_EQ(QueryCryptoFeatures(&first), 1);
  ASSERT_EQ(QueryCryptoFeatures(&second), 1);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, static_cast<uint32_t>(HasAesInstructions()));
  EXPECT_EQ(QueryCryptoFeatures(nullptr), 0);
  EXPECT_EQ(GetCryptoFeatures(nullptr), 0);

  uint32_t previous = 0, state = 9;
  GetCryptoFeatures(&previous);
  EXPECT_EQ(SetCryptoFeatures(first), 1);
  GetCryptoFeatures(&state);
  EXPECT_EQ(state, first);
  // Bit 0 clear turns the processor path off; other bits are ignored.
  EXPECT_EQ(SetCryptoFeatures(0xFFFFFFFE), 1);
  GetCryptoFeatures(&state);
  EXPECT_EQ(state, 0u);
  if (!first) {
    EXPECT_EQ(SetCryptoFeatures(1), 0);
    GetCryptoFeatures(&state);
    EXPECT_EQ(state, 0u);
  }
  SetCryptoFeatures(previous);
}

}  // namespace
