#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <cryptopp/sha.h>

#include "kelvane/services/CContentHashGeneratorAESHash.h"
#include "kelvane/services/CPrivateKey.h"
#include "kelvane/services/CPublicKey.h"
#include "support/ImageReaders.h"
#include "support/TemporaryFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;
const std::string kPss = " -pkeyopt rsa_padding_mode:pss -pkeyopt rsa_pss_saltlen:0 -pkeyopt digest:sha1";

Bytes ReadBytes(const std::string& path) {
  std::string text = ReadFileBytes(path);
  return Bytes(text.begin(), text.end());
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  WriteFileBytes(path, std::string_view(reinterpret_cast<const char*>(data), size));
}

std::array<uint8_t, 20> Sha1(const std::string& data) {
  std::array<uint8_t, 20> digest;
  CryptoPP::SHA1().CalculateDigest(digest.data(), reinterpret_cast<const uint8_t*>(data.data()), data.size());
  return digest;
}

// A key pair made by openssl: the private key as PKCS #8 DER, the public key as X.509 DER.
struct OpensslKeyPair {
  std::string privatePath, publicPath;
  Bytes privateDer, publicDer;
};

OpensslKeyPair MakeKeyPair(const TemporaryFolder& folder, const std::string& name, int bits) {
  OpensslKeyPair pair{folder.File(name + ".der"), folder.File(name + "-pub.der"), {}, {}};
  // genpkey writes PKCS #8 as PEM; its DER output is the bare RSA structure, so DER comes
  // from pkcs8.
  const std::string pem = ShellQuote(folder.File(name + ".pem"));
  CommandResult made = RunCommand("openssl genpkey -quiet -algorithm RSA -pkeyopt rsa_keygen_bits:" +
                                  std::to_string(bits) + " -out " + pem + " && openssl pkcs8 -topk8 -nocrypt -in " + pem +
                                  " -outform DER -out " + ShellQuote(pair.privatePath) + " && openssl pkey -in " + pem +
                                  " -pubout -outform DER -out " + ShellQuote(pair.publicPath) + " 2>&1");
  EXPECT_EQ(made.exitCode, 0) << made.output;
  pair.privateDer = ReadBytes(pair.privatePath);
  pair.publicDer = ReadBytes(pair.publicPath);
  return pair;
}

class Signatures : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new TemporaryFolder();
    keys = new OpensslKeyPair(MakeKeyPair(*folder, "key", 2048));
  }
  static void TearDownTestSuite() {
    delete keys;
    delete folder;
  }
  std::unique_ptr<KVLDRMServices::IPrivateKey> PrivateKey() {
    return std::unique_ptr<KVLDRMServices::IPrivateKey>(KVLDRMServices::CreatePrivateKey(
        keys->privateDer.data(), static_cast<uint32_t>(keys->privateDer.size())));
  }
  std::unique_ptr<KVLDRMServices::IPublicKey> PublicKey() {
    return std::unique_ptr<KVLDRMServices::IPublicKey>(
        KVLDRMServices::CreatePublicKey(keys->publicDer.data(), static_cast<uint32_t>(keys->publicDer.size())));
  }

  static TemporaryFolder* folder;
  static OpensslKeyPair* keys;
};
TemporaryFolder* Signatures::folder = nullptr;
OpensslKeyPair* Signatures::keys = nullptr;

TEST_F(Signatures, SignedDigestsVerifyWithOpenssl) {
  auto key = PrivateKey();
  ASSERT_TRUE(key);
  const std::string data = "the bytes of a signed image";
  const auto digest = Sha1(data);
  std::array<uint8_t, 256> signature{}, again{};
  ASSERT_TRUE(key->Sign(signature.data(), digest.data()));
  ASSERT_TRUE(key->Sign(again.data(), digest.data()));
  EXPECT_EQ(signature, again) << "the empty salt makes signing deterministic";

  const std::string digestPath = folder->File("digest"), dataPath = folder->File("data"),
                    signaturePath = folder->File("signature");
  WriteBytes(digestPath, digest.data(), digest.size());
  WriteFileBytes(dataPath, data);
  WriteBytes(signaturePath, signature.data(), signature.size());
  CommandResult overDigest = RunCommand("openssl pkeyutl -verify -pubin -keyform DER -inkey " + ShellQuote(keys->publicPath) +
                                        kPss + " -in " + ShellQuote(digestPath) + " -sigfile " + ShellQuote(signaturePath));
  EXPECT_EQ(overDigest.exitCode, 0) << overDigest.output;
  // Signing the digest is signing the data with RSASSA-PSS over SHA-1.
  CommandResult overData = RunCommand("openssl dgst -sha1 -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:0 -keyform DER -verify " +
                                      ShellQuote(keys->publicPath) + " -signature " + ShellQuote(signaturePath) + " " +
                                      ShellQuote(dataPath));
  EXPECT_EQ(overData.exitCode, 0) << overData.output;

  auto publicKey = PublicKey();
  ASSERT_TRUE(publicKey);
  EXPECT_TRUE(publicKey->Verify(signature.data(), digest.data()));
  auto otherDigest = Sha1(data + ".");
  EXPECT_FALSE(publicKey->Verify(signature.data(), otherDigest.data()));
}

TEST_F(Signatures, OpensslSignaturesVerify) {
  const auto digest = Sha1("made elsewhere");
  const std::string digestPath = folder->File("digest2"), signaturePath = folder->File("signature2");
  WriteBytes(digestPath, digest.data(), digest.size());
  CommandResult signedByOpenssl = RunCommand("openssl pkeyutl -sign -keyform DER -inkey " + ShellQuote(keys->privatePath) + kPss +
                                             " -in " + ShellQuote(digestPath) + " -out " + ShellQuote(signaturePath));
  ASSERT_EQ(signedByOpenssl.exitCode, 0) << signedByOpenssl.output;
  Bytes signature = ReadBytes(signaturePath);
  ASSERT_EQ(signature.size(), 256u);

  auto publicKey = PublicKey();
  ASSERT_TRUE(publicKey);
  EXPECT_TRUE(publicKey->Verify(signature.data(), digest.data()));
  signature[100] ^= 0x10;
  EXPECT_FALSE(publicKey->Verify(signature.data(), digest.data()));
}

TEST_F(Signatures, KeysGiveBackTheirBytesAndKnowTheirPartner) {
  auto privateKey = PrivateKey();
  auto publicKey = PublicKey();
  ASSERT_TRUE(privateKey && publicKey);
  ASSERT_EQ(publicKey->GetEncodedLength(), keys->publicDer.size());
  Bytes out(publicKey->GetEncodedLength());
  publicKey->GetEncoded(out.data());
  EXPECT_EQ(out, keys->publicDer);
  ASSERT_EQ(privateKey->GetEncodedLength(), keys->privateDer.size());
  out.resize(privateKey->GetEncodedLength());
  privateKey->GetEncoded(out.data());
  EXPECT_EQ(out, keys->privateDer);

  EXPECT_TRUE(privateKey->MatchesPublicKey(publicKey.get()));
  OpensslKeyPair other = MakeKeyPair(*folder, "other", 2048);
  std::unique_ptr<KVLDRMServices::IPublicKey> otherPublic(
      KVLDRMServices::CreatePublicKey(other.publicDer.data(), static_cast<uint32_t>(other.publicDer.size())));
  ASSERT_TRUE(otherPublic);
  EXPECT_FALSE(privateKey->MatchesPublicKey(otherPublic.get()));
  EXPECT_FALSE(privateKey->MatchesPublicKey(nullptr));
}

TEST_F(Signatures, TheKeyIdIsTheAesHashOfThePublicKey) {
  std::unique_ptr<KVLDRMServices::IContentHashGeneratorAESHash> hash(
      KVLDRMServices::CreateContentHashGeneratorAESHash());
  hash->Update(keys->publicDer.data(), static_cast<uint32_t>(keys->publicDer.size()));
  std::array<uint8_t, 16> expected{};
  ASSERT_TRUE(hash->Final(expected.data()));

  std::array<uint8_t, 16> first{}, second{};
  PublicKey()->GetId(first.data());
  PublicKey()->GetId(second.data());
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second, expected) << "two loads of the same bytes give the same id";

  OpensslKeyPair other = MakeKeyPair(*folder, "other-id", 2048);
  std::unique_ptr<KVLDRMServices::IPublicKey> otherKey(
      KVLDRMServices::CreatePublicKey(other.publicDer.data(), static_cast<uint32_t>(other.publicDer.size())));
  ASSERT_TRUE(otherKey);
  otherKey->GetId(second.data());
  EXPECT_NE(second, expected);
}

TEST_F(Signatures, OnlyWellFormed2048BitKeysLoad) {
  // Signature fields hold 256 bytes: a key of another size could not fill them rightly.
  for (int bits : {1024, 4096}) {
    OpensslKeyPair pair = MakeKeyPair(*folder, "size" + std::to_string(bits), bits);
    EXPECT_EQ(KVLDRMServices::CreatePrivateKey(pair.privateDer.data(), static_cast<uint32_t>(pair.privateDer.size())), nullptr)
        << bits;
    EXPECT_EQ(KVLDRMServices::CreatePublicKey(pair.publicDer.data(), static_cast<uint32_t>(pair.publicDer.size())), nullptr)
        << bits;
  }
  const Bytes& good = keys->publicDer;
  EXPECT_EQ(KVLDRMServices::CreatePublicKey(nullptr, 0), nullptr);
  EXPECT_EQ(KVLDRMServices::CreatePublicKey(good.data(), 0), nullptr);
  EXPECT_EQ(KVLDRMServices::CreatePrivateKey(keys->privateDer.data(), 0), nullptr);
  EXPECT_EQ(KVLDRMServices::CreatePublicKey(good.data(), static_cast<uint32_t>(good.size() - 1)), nullptr);
  // Each kind of key refuses the other's encoding.
  EXPECT_EQ(KVLDRMServices::CreatePrivateKey(good.data(), static_cast<uint32_t>(good.size())), nullptr);
  EXPECT_EQ(KVLDRMServices::CreatePublicKey(keys->privateDer.data(), static_cast<uint32_t>(keys->privateDer.size())), nullptr);
}

}  // namespace
