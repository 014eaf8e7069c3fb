/*
 * Tests sector encryption from the contributions to the finished data, along with the check values
 * and password hashing beside it. Secrets go into a CContentAccessKey in a fixed order,
 * SetAccessKey hands the key to a CContentEncryption, and that encrypts or decrypts runs of
 * 2048-byte sectors, with the first sector's number entering the initial values. Most cases take
 * their secrets from Disc. One test rebuilds the key and an initial value step by step and
 * compares a sector with the output of the openssl command, which therefore has to be installed.
 */
#include <gtest/gtest.h>

#include <cryptopp/sha.h>

#include <cstring>
#include <memory>

#include "kelvane/services/CContentAccessKey.h"
#include "kelvane/services/CContentEncryption.h"
#include "kelvane/services/CContentHashGeneratorAESHash.h"
#include "kelvane/services/ContentKeyDerivation.h"
#include "kelvane/services/CryptoTestSupport.h"
#include "kelvane/services/PublicKeyMaterial.h"
#include "support/ImageReaders.h"
#include "support/TemporaryFolder.h"

using namespace KVLDRMServices;

namespace {

// Wraps the array so that a function can return a secret by value.
struct Secret {
  uint8_t bytes[16];
};

Secret PasswordSecret(const wchar_t* text) {
  Secret secret;
  TextContributionSecret(text, secret.bytes);
  return secret;
}

// The contributions of one disc: its revocation entry, password 2 and, for access mode 1, the
// further contribution.
struct Disc {
  // RandomBytes gives the same bytes for the same arguments, so any two Disc objects hold equal
  // contributions and can decrypt each other's data.
  Secret revocation;
  Secret further;
  Disc() {
    const Bytes entry = RandomBytes(16, 21);
    RevocationContributionSecret(entry.data(), 32, revocation.bytes);
    const Bytes extra = RandomBytes(16, 22);
    std::memcpy(further.bytes, extra.data(), 16);
  }

  // Builds a fresh encryption for one access mode and password. The order of the secrets is part
  // of the key, because they are chained one after another. The access key is gone when the
  // function returns, so the encryption must not depend on it after SetAccessKey.
  std::unique_ptr<CContentEncryption> Encryption(int accessMode, const wchar_t* password) const {
    CContentAccessKey key;
    key.AddSecret(revocation.bytes);
    // The temporary Secret lives only until the end of this statement, so AddSecret has to take in
    // the bytes before it returns.
    key.AddSecret(PasswordSecret(password).bytes);
    if (accessMode == 1) key.AddSecret(further.bytes);
    std::unique_ptr<CContentEncryption> encryption(CreateContentEncryption());
    EXPECT_TRUE(encryption->SetAccessKey(&key));
    return encryption;
  }
};

std::string Sha1Of(const Bytes& data) {
  uint8_t digest[20];
  CryptoPP::SHA1().CalculateDigest(digest, data.data(), data.size());
  return ToHex(digest, 20);
}

// The umlauts lie outside ASCII and the last character lies above U+FFFF, so hashing this password
// also goes through a surrogate pair.
const wchar_t kPassword[] = L"Zw\u00f6lf Boxk\u00e4mpfer \U0001D11E";

class ContentEncryptionModes : public testing::TestWithParam<int> {};

TEST_P(ContentEncryptionModes, FilesComeBackToTheirSha1OnlyWithTheRightPassword) {
  const Disc disc;
  const Bytes file = RandomBytes(37 * 2048, 23);
  const std::string digest = Sha1Of(file);
  Bytes data = file;
  ASSERT_TRUE(disc.Encryption(GetParam(), kPassword)->Encrypt(1000, data.data(), 37));
  EXPECT_NE(Sha1Of(data), digest);
  // Kept because Decrypt works in place, and the two later attempts need the ciphertext again.
  const Bytes encrypted = data;

  ASSERT_TRUE(disc.Encryption(GetParam(), kPassword)->Decrypt(1000, data.data(), 37));
  EXPECT_EQ(Sha1Of(data), digest);

  data = encrypted;
  // Only the last character differs. Decrypt still answers true, since nothing in the sectors
  // tells it that the key is wrong; only the digest of the data does.
  ASSERT_TRUE(disc.Encryption(GetParam(), L"Zw\u00f6lf Boxk\u00e4mpfer \U0001D11F")->Decrypt(1000, data.data(), 37));
  EXPECT_NE(Sha1Of(data), digest);

  // Another first sector gives other initial values.
  data = encrypted;
  ASSERT_TRUE(disc.Encryption(GetParam(), kPassword)->Decrypt(1001, data.data(), 37));
  EXPECT_NE(Sha1Of(data), digest);
}

TEST(ContentEncryption, AccessModesGiveDifferentKeys) {
  const Disc disc;
  Bytes mode0 = RandomBytes(2048, 24);
  Bytes mode1 = mode0;
  // Both buffers hold the same plaintext and use the same sector number, so a difference can come
  // only from the further contribution in the key.
  disc.Encryption(0, kPassword)->Encrypt(5, mode0.data(), 1);
  disc.Encryption(1, kPassword)->Encrypt(5, mode1.data(), 1);
  EXPECT_NE(mode0, mode1);
}

INSTANTIATE_TEST_SUITE_P(AccessModes, ContentEncryptionModes, testing::Values(0, 1),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

class ContentEncryptionPaths : public testing::TestWithParam<AesPath> {};

// A reader of discs builds the key and the initial values from their written-down construction
// and decrypts with a stock AES: here openssl.
TEST_P(ContentEncryptionPaths, SectorsFollowTheWrittenConstruction) {
  FORCE_AES_PATH(GetParam());
  const Disc disc;
  const Secret password = PasswordSecret(kPassword);
  uint8_t chain[16];
  PublicKeyMaterial::ContentKeyInitialValue(chain);
  // One chaining step: the chaining value is the AES key, the block is encrypted under it, and the
  // block is XORed onto the result to give the next chaining value.
  auto compress = [&chain](const uint8_t* block) {
    uint8_t out[16];
    FastAes::EncryptBlock128(chain, block, out);
    for (int i = 0; i < 16; ++i) chain[i] = out[i] ^ block[i];
  };
  // The order must match that in Disc::Encryption: revocation entry, password, further
  // contribution.
  compress(disc.revocation.bytes);
  compress(password.bytes);
  compress(disc.further.bytes);
  // The chain is closed with the number of contributions, 3 here, as a big-endian number filling
  // the block.
  const uint8_t count[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};
  compress(count);
  uint8_t sha[20];
  // The initial values use a key of their own: the first 16 of the 20 SHA-1 bytes of the content
  // key.
  CryptoPP::SHA1().CalculateDigest(sha, chain, 16);
  const uint32_t sector = 0x01020304;
  // The sector number stands big-endian in the first four bytes, 0x01020304 giving 01 02 03 04,
  // and the other twelve are zero.
  const uint8_t sectorBlock[16] = {1, 2, 3, 4};
  uint8_t iv[16];
  FastAes::EncryptBlock128(sha, sectorBlock, iv);

  TemporaryFolder folder;
  const Bytes plain = RandomBytes(2 * 2048, 25);
  // Only the first of the two sectors goes to openssl, because iv was computed for that sector
  // number alone. The second is covered by the round trip at the end.
  WriteFileBytes(folder.File("plain"), std::string_view(reinterpret_cast<const char*>(plain.data()), 2048));
  // Without -nopad openssl would add a padding block, and the file would be 16 bytes longer than
  // the sector.
  const CommandResult run = RunCommand("openssl enc -aes-128-cbc -nopad -K " + ToHex(chain, 16) + " -iv " +
                                       ToHex(iv, 16) + " -in " + ShellQuote(folder.File("plain")) +
                                       " -out " + ShellQuote(folder.File("cipher")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  Bytes data = plain;
  ASSERT_TRUE(disc.Encryption(1, kPassword)->Encrypt(sector, data.data(), 2));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data()), 2048), ReadFileBytes(folder.File("cipher")));
  ASSERT_TRUE(disc.Encryption(1, kPassword)->Decrypt(sector, data.data(), 2));
  EXPECT_EQ(data, plain);
}

INSTANTIATE_TEST_SUITE_P(Paths, ContentEncryptionPaths, testing::Values(AesPath::Table, AesPath::Processor),
                         PathName);

TEST(ContentEncryption, RefusesWithoutAKeyAndLeavesTheData) {
  std::unique_ptr<CContentEncryption> encryption(CreateContentEncryption());
  Bytes data = RandomBytes(2048, 26);
  const Bytes original = data;
  EXPECT_FALSE(encryption->Encrypt(0, data.data(), 1));
  EXPECT_FALSE(encryption->Decrypt(0, data.data(), 1));
  EXPECT_FALSE(encryption->SetAccessKey(nullptr));
  CContentAccessKey empty;
  // A key without any contribution is refused, and the encryption goes on refusing work as if no
  // key had been offered.
  EXPECT_FALSE(encryption->SetAccessKey(&empty));
  EXPECT_FALSE(encryption->Encrypt(0, data.data(), 1));
  EXPECT_EQ(data, original);

  const Disc disc;
  auto ready = disc.Encryption(0, kPassword);
  EXPECT_TRUE(ready->Encrypt(0, data.data(), 0));
  // The data pointer matters only when there are sectors to process: null is accepted for a count
  // of 0 and refused for 1.
  EXPECT_TRUE(ready->Encrypt(0, nullptr, 0));
  EXPECT_FALSE(ready->Encrypt(0, nullptr, 1));
  EXPECT_EQ(data, original);
}

TEST(ContentEncryption, ContributionsAfterTheKeyIsSetAreIgnored) {
  const Disc disc;
  CContentAccessKey key;
  key.AddSecret(disc.revocation.bytes);
  key.AddSecret(PasswordSecret(kPassword).bytes);
  CContentEncryption first;
  ASSERT_TRUE(first.SetAccessKey(&key));
  // Setting the key has already fixed its value, so this secret changes nothing. The second
  // encryption must agree with the first, and both with access mode 0, which has just the two
  // earlier contributions.
  key.AddSecret(disc.further.bytes);
  CContentEncryption second;
  ASSERT_TRUE(second.SetAccessKey(&key));
  Bytes a = RandomBytes(2048, 27), b = a;
  first.Encrypt(9, a.data(), 1);
  second.Encrypt(9, b.data(), 1);
  EXPECT_EQ(a, b);
  // a has been encrypted in place by now, so the same arguments are used to produce its plaintext
  // once more.
  Bytes mode0 = RandomBytes(2048, 27);
  disc.Encryption(0, kPassword)->Encrypt(9, mode0.data(), 1);
  EXPECT_EQ(a, mode0);
}

TEST(ContentKeyDerivation, CheckValuesTellTheRightPasswordFromAWrongOne) {
  const Disc disc;
  uint8_t stored[16], storedCombined[16];
  ContributionCheckValue(PasswordSecret(kPassword).bytes, stored);
  // The combined value covers the password and the further contribution together. With the further
  // part held fixed, it must still tell passwords apart.
  CombinedCheckValue(PasswordSecret(kPassword).bytes, disc.further.bytes, storedCombined);
  struct Case {
    const wchar_t* password;
    bool right;
  };
  for (const Case& c : {Case{kPassword, true}, Case{L"Zw\u00f6lf Boxk\u00e4mpfer", false},
                        Case{L"zw\u00f6lf Boxk\u00e4mpfer \U0001D11E", false}, Case{L"", false}}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.password)));
    uint8_t value[16], combined[16];
    ContributionCheckValue(PasswordSecret(c.password).bytes, value);
    CombinedCheckValue(PasswordSecret(c.password).bytes, disc.further.bytes, combined);
    EXPECT_EQ(std::memcmp(value, stored, 16) == 0, c.right);
    EXPECT_EQ(std::memcmp(combined, storedCombined, 16) == 0, c.right);
  }
  // The check values are not the contribution itself, nor each other.
  EXPECT_NE(ToHex(stored, 16), ToHex(PasswordSecret(kPassword).bytes, 16));
  EXPECT_NE(ToHex(stored, 16), ToHex(storedCombined, 16));
}

TEST(ContentKeyDerivation, PasswordsAreHashedAsUtf16LittleEndian) {
  struct Case {
    const wchar_t* text;
    Bytes units;
  };
  // The units are written low byte first. U+1D11E lies above U+FFFF and becomes the pair D834
  // DD1E, stored as 34 D8 1E DD.
  const Case cases[] = {
      {L"A\u00e9", {0x41, 0x00, 0xE9, 0x00}},
      {L"\U0001D11E", {0x34, 0xD8, 0x1E, 0xDD}},
      {L"\uFFFDz", {0xFD, 0xFF, 0x7A, 0x00}},
  };
  for (const Case& c : cases) {
    CContentHashGeneratorAESHash hash;
    hash.Update(c.units.data(), static_cast<uint32_t>(c.units.size()));
    uint8_t expected[16];
    ASSERT_TRUE(hash.Final(expected));
    EXPECT_EQ(ToHex(PasswordSecret(c.text).bytes, 16), ToHex(expected, 16));
  }
  EXPECT_EQ(ToHex(PasswordSecret(L"").bytes, 16), std::string(32, '0'));
}

}  // namespace
