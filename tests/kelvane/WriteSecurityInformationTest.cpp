#include <gtest/gtest.h>

#include <cryptopp/sha.h>

#include <cstring>

#include "kelvane/CFSStructureKVLARB.h"
#include "kelvane/CKVLDataReceiver.h"
#include "kelvane/CKVLSecurityInformationDescriptor.h"
#include "kelvane/WriteSecurityInformation.h"
#include "kelvane/services/IPrivateKey.h"
#include "kelvane/services/IPublicKey.h"
#include "kelvane/services/CryptoTestSupport.h"
#include "udf/model/CDataReceptionBuffer.h"
#include "udf/model/CStructureTree.h"

using namespace udf;

namespace {

// Signs by repeating the digest, so the test sees exactly which digest was signed.
class EchoPrivateKey : public KVLDRMServices::IPrivateKey {
 public:
  bool Sign(uint8_t signature[256], const uint8_t digest[20]) override {
    signed_.assign(digest, digest + 20);
    for (int i = 0; i < 256; ++i) signature[i] = digest[i % 20];
    return signs;
  }
  uint32_t GetEncodedLength() override { return 0; }
  void GetEncoded(uint8_t*) override {}
  bool MatchesPublicKey(KVLDRMServices::IPublicKey*) override { return true; }
  Bytes signed_;
  bool signs = true;
};

class EchoPublicKey : public KVLDRMServices::IPublicKey {
 public:
  bool Verify(const uint8_t signature[256], const uint8_t digest[20]) override {
    return accepts && std::memcmp(signature, digest, 20) == 0;
  }
  uint32_t GetEncodedLength() override { return 0; }
  void GetEncoded(uint8_t*) override {}
  void GetId(uint8_t out[16]) override { std::memset(out, 0x42, 16); }
  bool accepts = true;
};

const CKVLSecurityInformationDescriptor kDescriptor({}, {});

TEST(WriteSecurityInformation, SignsEverythingForwardedUpToAndWithTheHead) {
  CDataReceptionBuffer out;
  CKVLDataReceiver receiver(&out, 2048, {}, true, nullptr);
  const Bytes before = RandomBytes(2048, 40);
  ASSERT_TRUE(receiver.Receive(before.data(), before.size()));
  EchoPrivateKey privateKey;
  EchoPublicKey publicKey;
  ASSERT_TRUE(WriteSecurityInformation(kDescriptor, &privateKey, &publicKey, receiver));

  const Bytes& written = out.GetBuffer();
  ASSERT_EQ(written.size(), 2048u + 316u);
  Bytes expected(20);
  CryptoPP::SHA1().CalculateDigest(expected.data(), written.data(), 2048 + 32);
  EXPECT_EQ(privateKey.signed_, expected);
  EXPECT_EQ(Bytes(written.begin() + 2048 + 32, written.begin() + 2048 + 52), expected);
}

TEST(WriteSecurityInformation, FailedSignatureOrCheckFailsTheWrite) {
  for (bool signFails : {true, false}) {
    CDataReceptionBuffer out;
    CKVLDataReceiver receiver(&out, 2048, {}, true, nullptr);
    EchoPrivateKey privateKey;
    EchoPublicKey publicKey;
    privateKey.signs = !signFails;
    publicKey.accepts = signFails;
    EXPECT_FALSE(WriteSecurityInformation(kDescriptor, &privateKey, &publicKey, receiver));
    EXPECT_EQ(out.GetBuffer().size(), 32u) << "nothing behind the head goes out";
  }
}

TEST(WriteSecurityInformation, WithoutTheTechnologysReceiverTheSignatureStaysZero) {
  CDataReceptionBuffer out;
  EchoPrivateKey privateKey;
  ASSERT_TRUE(WriteSecurityInformation(kDescriptor, &privateKey, nullptr, out));
  EXPECT_TRUE(privateKey.signed_.empty());
  EXPECT_EQ(Bytes(out.GetBuffer().begin() + 32, out.GetBuffer().end()), Bytes(284, 0));
}

TEST(CFSStructureKVLARB, RecordsTheOptionsBlock) {
  const uint8_t block[34] = {1, 2, 3};
  CFSStructureKVLARB arb(block, sizeof block, 7);
  CStructureTree tree{2048};
  EXPECT_EQ(arb.GetName(), L"Kelvane Application Revocation Block");
  EXPECT_EQ(arb.GetSize(tree, 2048), 38);
  CDataReceptionBuffer out;
  ASSERT_TRUE(arb.Write(tree, out, 2048));
  EXPECT_EQ(Bytes(out.GetBuffer().begin(), out.GetBuffer().begin() + 5), (Bytes{0, 0, 0, 34, 1}));
}

}  // namespace
