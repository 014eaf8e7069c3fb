#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kelvane/CFSStructureKVLFileExtent.h"
#include "kelvane/CFSStructureKVLTAS.h"
#include "kelvane/CKVLSecurityContext.h"
#include "kelvane/CKVLState.h"
#include "kelvane/services/ContentKeyDerivation.h"
#include "kelvane/services/CryptoTestSupport.h"
#include "kelvane/services/IPrivateKey.h"
#include "kelvane/services/IPublicKey.h"
#include "udf/model/CDataReceptionBuffer.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CStructureTree.h"
#include "udf/settings/RevocationBlockSetting.h"
#include "support/MemoryDataSource.h"
#include "support/NullSerialisationProgress.h"
#include "vexaerr/CErrorClone.h"
#include "vexaerr/CVexaErrorList.h"

using namespace udf;

namespace {

constexpr int64_t kBlock = 2048;
constexpr uint64_t kPacket = 16 * 2048;

class FakePrivateKey : public KVLDRMServices::IPrivateKey {
 public:
  bool Sign(uint8_t signature[256], const uint8_t digest[20]) override {
    for (int i = 0; i < 256; ++i) signature[i] = digest[i % 20];
    return true;
  }
  uint32_t GetEncodedLength() override { return 0; }
  void GetEncoded(uint8_t*) override {}
  bool MatchesPublicKey(KVLDRMServices::IPublicKey*) override { return matches; }
  bool matches = true;
};

class FakePublicKey : public KVLDRMServices::IPublicKey {
 public:
  bool Verify(const uint8_t signature[256], const uint8_t digest[20]) override {
    return std::memcmp(signature, digest, 20) == 0;
  }
  uint32_t GetEncodedLength() override { return 0; }
  void GetEncoded(uint8_t*) override {}
  void GetId(uint8_t out[16]) override { std::memset(out, 0x42, 16); }
};

class KVLStateTest : public testing::Test {
 protected:
  void SetUp() override {
    ERRMyList()->RemoveAll();
    state.GetOptions().revocationBlock = kDefaultRevocationBlock.data();
    state.GetOptions().revocationLength = static_cast<uint32_t>(kDefaultRevocationBlock.size());
    state.GetOptions().reliabilityRequested = 0;
  }
  void TearDown() override { ERRMyList()->RemoveAll(); }

  CFSStructureKVLFileExtent* AddFile(uint8_t digest, uint8_t password, uint8_t access,
                                     size_t size = 5000) {
    auto* extent = new CFSStructureKVLFileExtent(
        nullptr, std::make_unique<MemoryDataSource>(RandomBytes(size, 50)), nullptr, 0, digest,
        password, access);
    tree.add(nullptr, extent, 0);
    EXPECT_TRUE(state.AddFileEntry(extent, &tree, &progress));
    return extent;
  }

  NullSerialisationProgress progress;
  CStructureTree tree{kBlock};
  CKVLState state{nullptr, kBlock, kPacket};
};

TEST_F(KVLStateTest, SetUpRefusesWhatWouldGoOutInTheClear) {
  struct Case {
    const char* name;
    uint8_t password;
    uint8_t access;
    const wchar_t* password2;
    bool leafless;
    std::string reason;
  };
  const uint8_t leafless[1] = {0};
  const Case cases[] = {
      {"no key-0 leaf", 1, 0, L"secret", true, "revocation block"},
      {"empty password 2", 1, 0, L"", false, "password 2"},
      {"access mode 1 without further contribution", 0, 1, L"secret", false, "access mode 1"},
  };
  for (const Case& c : cases) {
    CStructureTree caseTree{kBlock};
    CKVLState caseState{nullptr, kBlock, kPacket};
    caseState.GetOptions().revocationBlock = c.leafless ? leafless : kDefaultRevocationBlock.data();
    caseState.GetOptions().revocationLength =
        c.leafless ? 1 : static_cast<uint32_t>(kDefaultRevocationBlock.size());
    caseState.GetOptions().password2.Assign(c.password2);
    auto* extent = new CFSStructureKVLFileExtent(
        nullptr, std::make_unique<MemoryDataSource>(Bytes(10)), nullptr, 0, 0, c.password, c.access);
    caseTree.add(nullptr, extent, 0);
    ASSERT_TRUE(caseState.AddFileEntry(extent, &caseTree, nullptr));
    EXPECT_FALSE(caseState.SetUpSecurity()) << c.name;
    EXPECT_NE(caseState.GetSetUpError().find(c.reason), std::string::npos)
        << c.name << ": " << caseState.GetSetUpError();
    EXPECT_EQ(caseState.GetContentEncryptions().password, nullptr) << c.name;
  }
}

TEST_F(KVLStateTest, SetUpRefusesAnImageWithoutFeatures) {
  EXPECT_FALSE(state.SetUpSecurity());
  EXPECT_EQ(ERRMyList()->GetCount(), 0u);
}

TEST_F(KVLStateTest, SetUpRefusesKeysThatDoNotBelongTogether) {
  FakePrivateKey privateKey;
  FakePublicKey publicKey;
  privateKey.matches = false;
  state.GetOptions().privateKey = &privateKey;
  state.GetOptions().publicKey = &publicKey;
  EXPECT_FALSE(state.SetUpSecurity());
  EXPECT_NE(state.GetSetUpError().find("does not belong"), std::string::npos);
  privateKey.matches = true;
  EXPECT_TRUE(state.SetUpSecurity());
}

TEST_F(KVLStateTest, SetUpKeysPasswordFilesAndReportsTheFeatures) {
  state.GetOptions().password2.Assign(L"Zw\u00f6lf");
  AddFile(1, 1, 0);
  ASSERT_TRUE(state.SetUpSecurity()) << state.GetSetUpError();
  EXPECT_NE(state.GetContentEncryptions().password, nullptr);
  ASSERT_EQ(ERRMyList()->GetCount(), 1u);
  CErrorClone entry;
  ASSERT_EQ(ERRMyList()->GetAt(entry, 1), 1);
  EXPECT_FALSE(entry.Fatal());
  EXPECT_EQ(std::wstring(entry.GetErrorFile()), L"KVLFeatureReport");
  // Technology, password and digest lines.
  EXPECT_EQ(entry.GetDescriptionLineCount(), 3u);

  // A file added afterwards changes the layout the keys were checked for.
  AddFile(0, 1, 0);
  EXPECT_EQ(state.GetContentEncryptions().password, nullptr);
}

TEST_F(KVLStateTest, StructuresLieBlockAlignedBehindAPacketBoundaryWithMirrors) {
  FakePrivateKey privateKey;
  FakePublicKey publicKey;
  state.GetOptions().privateKey = &privateKey;
  state.GetOptions().publicKey = &publicKey;
  state.GetOptions().password2.Assign(L"pw");
  AddFile(1, 1, 2);
  AddFile(0, 1, 0, 1);
  CFSStructureKVLTAS* tas = state.CreateTAS();
  tree.add(nullptr, tas, 0);
  CFSStructureComposite* anchor = state.CreateStructures(&tree, &tree, &progress);
  ASSERT_NE(anchor, nullptr);
  ASSERT_TRUE(state.SetUpSecurity()) << state.GetSetUpError();

  const KVLAnchorLocations at = state.GetAnchorLocations(tree, kBlock);
  const int64_t anchorPosition = tree.GetPosition(anchor);
  const uint64_t first = static_cast<uint64_t>((anchorPosition + kPacket - 1) / kPacket * kPacket / kBlock);
  EXPECT_EQ(at.revocationBlock, first);
  EXPECT_EQ(at.fileTable, first + 1);
  EXPECT_EQ(at.securityInformation, first + 2);
  EXPECT_EQ(at.revocationBlockMirror, first + 3);
  EXPECT_EQ(at.fileTableMirror, first + 4);
  EXPECT_EQ(at.securityInformationMirror, first + 5);

  CDataReceptionBuffer out;
  ASSERT_TRUE(state.WriteData(*anchor, tree, &out));
  const Bytes& bytes = out.GetBuffer();
  auto at_ = [&](uint64_t block) { return bytes.data() + (block * kBlock - anchorPosition); };
  EXPECT_EQ(std::memcmp(at_(at.fileTable) + 4, "KFIT", 4), 0);
  EXPECT_EQ(at_(at.fileTable)[42], 0x0E) << "access modes 2|0, a password flag, a digest flag";
  EXPECT_EQ(at_(at.fileTable)[55], 2) << "two entries";
  EXPECT_EQ(std::memcmp(at_(at.securityInformation) + 4, "KDSI", 4), 0);
  EXPECT_EQ(at_(at.securityInformation)[10], 0x42) << "the public key's id";
  EXPECT_NE(at_(at.securityInformation)[32] | at_(at.securityInformation)[33], 0)
      << "signed";
  for (auto [original, mirror] : {std::pair{at.revocationBlock, at.revocationBlockMirror},
                                  std::pair{at.fileTable, at.fileTableMirror}}) {
    EXPECT_EQ(std::memcmp(at_(original), at_(mirror), kBlock), 0);
  }

  CDataReceptionBuffer tasBytes;
  ASSERT_TRUE(state.WriteData(*tas, tree, &tasBytes));
  ASSERT_EQ(tasBytes.GetBuffer().size(), 56u);
  EXPECT_EQ(std::memcmp(tasBytes.GetBuffer().data() + 4, "KTAS", 4), 0);
  EXPECT_EQ(tasBytes.GetBuffer()[15], static_cast<uint8_t>(at.securityInformation));
}

TEST_F(KVLStateTest, ProtectedFileIsWrittenOnlyAfterTheSetUp) {
  state.GetOptions().password2.Assign(L"pw");
  CFSStructureKVLFileExtent* extent = AddFile(0, 1, 0, 4096);
  CDataReceptionBuffer out;
  EXPECT_FALSE(state.WriteData(*extent, tree, &out));
  EXPECT_TRUE(out.GetBuffer().empty());
  ASSERT_TRUE(state.SetUpSecurity()) << state.GetSetUpError();
  EXPECT_TRUE(state.WriteData(*extent, tree, &out));
  EXPECT_EQ(out.GetBuffer().size(), 4096u);
}

TEST_F(KVLStateTest, FurtherContributionKeysAccessModeOneAndItsCheckValue) {
  const Bytes further = RandomBytes(16, 61);
  struct Case {
    const char* name;
    const wchar_t* password1;
  };
  for (const Case& c : {Case{"password 1 set", L"first"}, Case{"password 1 empty", L""}}) {
    SCOPED_TRACE(c.name);
    CStructureTree caseTree{kBlock};
    CKVLState caseState{nullptr, kBlock, kPacket};
    caseState.GetOptions().revocationBlock = kDefaultRevocationBlock.data();
    caseState.GetOptions().revocationLength = static_cast<uint32_t>(kDefaultRevocationBlock.size());
    caseState.GetOptions().reliabilityRequested = 0;
    caseState.GetOptions().password1.Assign(c.password1);
    caseState.GetOptions().password2.Assign(L"second");
    caseState.GetOptions().furtherContribution.Assign(further.data());
    for (uint8_t password : {0, 1}) {
      auto* extent = new CFSStructureKVLFileExtent(
          nullptr, std::make_unique<MemoryDataSource>(Bytes(10)), nullptr, 0, 0, password, 1);
      caseTree.add(nullptr, extent, 0);
      ASSERT_TRUE(caseState.AddFileEntry(extent, &caseTree, nullptr));
    }
    ASSERT_TRUE(caseState.SetUpSecurity()) << caseState.GetSetUpError();
    const KVLContentEncryptions encryptions = caseState.GetContentEncryptions();
    EXPECT_NE(encryptions.further, nullptr);
    EXPECT_NE(encryptions.furtherAndPassword, nullptr);

    std::array<uint8_t, 16> expected{};
    if (*c.password1) {
      uint8_t secret[16];
      KVLDRMServices::TextContributionSecret(c.password1, secret);
      KVLDRMServices::CombinedCheckValue(secret, further.data(), expected.data());
    }
    EXPECT_EQ(ToHex(caseState.GetFFITHeaderFields().checkValue1.data(), 16), ToHex(expected.data(), 16));
    ERRMyList()->RemoveAll();
  }
}

}  // namespace
