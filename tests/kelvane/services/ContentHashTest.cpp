/*
 * Tests the SHA-1 and AES-hash content generators, which share one pattern of use: Update with
 * pieces of any size, then Final for the digest. SHA-1 results are compared with the openssl
 * command, which has to be installed, and AES-hash results with a plain version of its definition.
 * Feed cuts the same data in different ways, so that bytes left over between calls are put to the
 * test. Further cases fix when Final refuses and how a generator starts over.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "kelvane/services/CContentHashGeneratorAESHash.h"
#include "kelvane/services/CContentHashGeneratorSHA1.h"
#include "kelvane/services/CryptoTestSupport.h"
#include "kelvane/services/FastAes.h"
#include "kelvane/services/PublicKeyMaterial.h"
#include "support/ImageReaders.h"
#include "support/TemporaryFolder.h"

using namespace KVLDRMServices;

namespace {

std::string OpensslSha1(const TemporaryFolder& folder, const Bytes& data) {
  const std::string path = folder.File("data");
  WriteFileBytes(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  const CommandResult run = RunCommand("openssl dgst -sha1 -r " + ShellQuote(path));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // With -r the digest comes first on the line, and 20 bytes make 40 hex digits.
  return run.output.substr(0, 40);
}

// Feeds data in pieces that cycle through the given sizes.
template <typename Generator>
void Feed(Generator& generator, const Bytes& data, const std::vector<uint32_t>& pieces) {
  size_t offset = 0;
  for (size_t i = 0; offset < data.size(); ++i) {
    // The last piece is cut to what is left, so the sizes need not add up to the length of the
    // data.
    const uint32_t piece = std::min<size_t>(pieces[i % pieces.size()], data.size() - offset);
    generator.Update(data.data() + offset, piece);
    offset += piece;
  }
}

TEST(ContentHashSha1, EqualsOpensslForPiecesOfAnySize) {
  TemporaryFolder folder;
  // 55 bytes are the most that fit one 64-byte block together with the padding, 55 + 1 + 8 = 64,
  // and 64 bytes push the padding into a block of its own.
  for (size_t length : {size_t{1}, size_t{55}, size_t{64}, size_t{1000}, size_t{300001}}) {
    SCOPED_TRACE(length);
    const Bytes data = RandomBytes(length, static_cast<uint32_t>(length));
    const std::string expected = OpensslSha1(folder, data);
    // The first list passes the data in a single call. In the second, 1 + 63 completes a block
    // from two pieces, 64 is a whole block, and 7 leaves a remainder.
    for (const auto& pieces : std::vector<std::vector<uint32_t>>{{1u << 20}, {1, 63, 64, 7}}) {
      std::unique_ptr<IContentHashGeneratorSHA1> sha1(CreateContentHashGeneratorSHA1());
      Feed(*sha1, data, pieces);
      uint8_t digest[20];
      ASSERT_TRUE(sha1->Final(digest));
      EXPECT_EQ(ToHex(digest, 20), expected);
    }
  }
}

TEST(ContentHashSha1, FinalNeedsDataAndAnOutput) {
  std::unique_ptr<IContentHashGeneratorSHA1> sha1(CreateContentHashGeneratorSHA1());
  uint8_t digest[20];
  std::memset(digest, 0x5A, sizeof digest);
  EXPECT_FALSE(sha1->Final(digest));
  // An Update without bytes does not count as data, so Final goes on refusing and leaves the
  // output alone.
  sha1->Update("abc", 0);
  EXPECT_FALSE(sha1->Final(digest));
  EXPECT_EQ(digest[0], 0x5A);
  sha1->Update("abc", 3);
  // Refusing a null output must not use up the collected bytes: the next call still gives the
  // digest of abc.
  EXPECT_FALSE(sha1->Final(nullptr));
  ASSERT_TRUE(sha1->Final(digest));
  EXPECT_EQ(ToHex(digest, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // A second Final has nothing to finish; an Update starts a new digest.
  EXPECT_FALSE(sha1->Final(digest));
  sha1->Update("abc", 3);
  ASSERT_TRUE(sha1->Final(digest));
  EXPECT_EQ(ToHex(digest, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// The AES-hash written out from its definition over the table-driven AES.
Bytes ReferenceAesHash(Bytes message) {
  uint8_t chain[16];
  PublicKeyMaterial::AesHashInitialValue(chain);
  // Rounds the length up to whole blocks and fills with zeros: 20 bytes become (20 + 15) / 16 * 16
  // = 32, while 16 stay 16.
  message.resize((message.size() + 15) / 16 * 16, 0);
  for (size_t offset = 0; offset < message.size(); offset += 16) {
    uint8_t encrypted[16];
    // The chaining value is the key and the message block the data, and the block is then XORed
    // onto the result.
    FastAes::EncryptBlock128(chain, message.data() + offset, encrypted);
    for (int i = 0; i < 16; ++i) chain[i] = encrypted[i] ^ message[offset + i];
  }
  return Bytes(chain, chain + 16);
}

TEST(ContentHashAesHash, InitialValueIsTheSha1OfItsLabel) {
  TemporaryFolder folder;
  const std::string label = "Kelvane AES-hash initial chaining value";
  const std::string expected = OpensslSha1(folder, Bytes(label.begin(), label.end()));
  uint8_t value[16];
  PublicKeyMaterial::AesHashInitialValue(value);
  // The initial value is one AES block, so only the first 16 of the 20 SHA-1 bytes are used.
  EXPECT_EQ(ToHex(value, 16), expected.substr(0, 32));
}

TEST(ContentHashAesHash, EqualsItsDefinitionForPiecesOfAnySize) {
  for (size_t length : {size_t{1}, size_t{16}, size_t{20}, size_t{31}, size_t{4099}}) {
    SCOPED_TRACE(length);
    const Bytes data = RandomBytes(length, static_cast<uint32_t>(length) + 100);
    const std::string expected = ToHex(ReferenceAesHash(data));
    // 5 + 11 meets a block boundary after every second piece, while the last list mixes pieces
    // smaller and larger than a block.
    for (const auto& pieces : std::vector<std::vector<uint32_t>>{{1u << 20}, {5, 11}, {1, 3, 17, 40}}) {
      CContentHashGeneratorAESHash hash;
      Feed(hash, data, pieces);
      uint8_t digest[16];
      ASSERT_TRUE(hash.Final(digest));
      EXPECT_EQ(ToHex(digest, 16), expected);
    }
  }
}

TEST(ContentHashAesHash, HasNoLengthBlock) {
  // 20 bytes are one block and then 4 bytes with 12 zero bytes: the same as those 32 bytes.
  Bytes data = RandomBytes(20, 5);
  Bytes padded = data;
  padded.resize(32, 0);
  uint8_t short_[16], long_[16];
  CContentHashGeneratorAESHash hash;
  hash.Update(data.data(), 20);
  ASSERT_TRUE(hash.Final(short_));
  // No Init is needed in between: an Update after a successful Final begins a new hash from the
  // initial value.
  hash.Update(padded.data(), 32);
  ASSERT_TRUE(hash.Final(long_));
  EXPECT_EQ(ToHex(short_, 16), ToHex(long_, 16));
}

TEST(ContentHashAesHash, FinalNeedsDataAndRunsOnce) {
  CContentHashGeneratorAESHash hash;
  uint8_t digest[16];
  std::memset(digest, 0x5A, sizeof digest);
  EXPECT_FALSE(hash.Final(digest));
  EXPECT_EQ(digest[0], 0x5A);
  hash.Update("0123456789abcdef", 16);
  ASSERT_TRUE(hash.Final(digest));
  // The refused call must also leave digest as it was, because it is compared with the new result
  // at the end.
  EXPECT_FALSE(hash.Final(digest));
  // Init starts over from the initial value.
  hash.Init();
  hash.Update("0123456789abcdef", 16);
  uint8_t again[16];
  ASSERT_TRUE(hash.Final(again));
  EXPECT_EQ(ToHex(digest, 16), ToHex(again, 16));
}

}  // namespace
