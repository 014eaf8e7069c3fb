#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "kelvane/services/CKeyStore.h"
#include "kelvane/services/CSMCManager.h"
#include "kelvane/services/ContentKeyDerivation.h"
#include "kelvane/services/FastAes.h"
#include "kelvane/services/KVLDRMServices.h"
#include "kelvane/services/PublicKeyMaterial.h"

namespace {

using Secret = std::array<uint8_t, 16>;

// Holds one Init for the test.
struct ServicesUp {
  ServicesUp() { EXPECT_EQ(KVLDRMServices::SecurityServicesInit(), 1); }
  ~ServicesUp() { KVLDRMServices::SecurityServicesShutdown(); }
};

TEST(SecurityServices, InitAndShutdownAreCounted) {
  ASSERT_EQ(KVLDRMServices::ContainerManager(), nullptr);
  ASSERT_EQ(KVLDRMServices::SecurityServicesInit(), 1);
  CSMCManager* manager = KVLDRMServices::ContainerManager();
  ASSERT_NE(manager, nullptr);
  // A second technology state shares the objects instead of replacing them.
  ASSERT_EQ(KVLDRMServices::SecurityServicesInit(), 1);
  EXPECT_EQ(KVLDRMServices::ContainerManager(), manager);
  uint32_t id = manager->CreateContainer(16);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(KVLDRMServices::SecurityServicesShutdown(), 1);
  ASSERT_EQ(KVLDRMServices::ContainerManager(), manager) << "the other state still uses them";
  ProtectedHandle handle;
  EXPECT_TRUE(manager->GetHandle(id, &handle));
  EXPECT_EQ(KVLDRMServices::SecurityServicesShutdown(), 1);
  EXPECT_EQ(KVLDRMServices::ContainerManager(), nullptr);
  EXPECT_EQ(KVLDRMServices::KeyStore(), nullptr);
  EXPECT_EQ(KVLDRMServices::SecurityServicesShutdown(), 1) << "an unpaired call does nothing";
}

TEST(SecurityServices, TheKeyStoreHoldsItsKeysAfterInit) {
  ServicesUp services;
  ASSERT_NE(KVLDRMServices::KeyStore(), nullptr);
  Secret key{};
  EXPECT_TRUE(KVLDRMServices::KeyStore()->ReadSecondKey(key.data()));
  Secret expected;
  PublicKeyMaterial::AesHashInitialValue(expected.data());
  EXPECT_EQ(key, expected);
}

TEST(SecurityServices, FactoriesMakeTheirObjects) {
  EXPECT_EQ(KVLDRMServices::CreatePublicKey(nullptr, 0), nullptr);
  const uint8_t byte = 0;
  EXPECT_EQ(KVLDRMServices::CreatePublicKey(&byte, 0), nullptr);
  EXPECT_EQ(KVLDRMServices::CreatePrivateKey(&byte, 1), nullptr);

  std::unique_ptr<KVLDRMServices::IRandomNumberProvider> provider(KVLDRMServices::CreateRandomNumberProvider());
  ASSERT_TRUE(provider);
  uint8_t random = 0;
  EXPECT_TRUE(provider->GetRandomByte(&random));
  EXPECT_TRUE(provider->ReportProgress(50));

  std::unique_ptr<KVLDRMServices::IPasswordQuality> quality(KVLDRMServices::CreatePasswordQuality());
  ASSERT_TRUE(quality);
  double value = 0;
  uint32_t level = 9;
  ASSERT_EQ(quality->RatePassword(u"1", &value, &level, 0), 1) << "set up with its classes";
  EXPECT_DOUBLE_EQ(value, 10 * (10.0 / 95) / 160);
}

TEST(CCryptoFeatures, OnlyTheAesInstructionsAreAFeature) {
  std::unique_ptr<KVLDRMServices::ICryptoFeatures> features(KVLDRMServices::CreateCryptoFeatures());
  ASSERT_TRUE(features);
  uint32_t on = 7;
  EXPECT_FALSE(features->SetFeature(2, true));
  EXPECT_FALSE(features->GetFeature(2, &on));
  uint32_t mask = 9;
  ASSERT_TRUE(features->GetAvailableFeatures(&mask));
  EXPECT_EQ(mask, static_cast<uint32_t>(FastAes::HasAesInstructions()));
  if (mask == 0) {
    EXPECT_FALSE(features->SetFeature(1, true));
    EXPECT_FALSE(features->GetFeature(1, &on));
    return;
  }
  ASSERT_TRUE(features->SetFeature(1, true));
  ASSERT_TRUE(features->GetFeature(1, &on));
  EXPECT_EQ(on, 1u);
  EXPECT_TRUE(features->SetFeature(1, true)) << "already on";
  ASSERT_TRUE(features->SetFeature(1, false));
  ASSERT_TRUE(features->GetFeature(1, &on));
  EXPECT_EQ(on, 0u);
}

TEST(KeyContributions, HoldTheirSecretsInContainers) {
  EXPECT_EQ(KVLDRMServices::CreateTextKeyContribution(L"password"), nullptr) << "no services";
  ServicesUp services;
  std::unique_ptr<KVLDRMServices::IKeyContribution> text(KVLDRMServices::CreateTextKeyContribution(L"pass\U0001F511"));
  ASSERT_TRUE(text);
  Secret held{}, expected{};
  ASSERT_TRUE(KVLDRMServices::ReadContributionSecret(text.get(), held.data()));
  KVLDRMServices::TextContributionSecret(L"pass\U0001F511", expected.data());
  EXPECT_EQ(held, expected);

  // A root leaf: entry at level 32, 17 bytes of stream.
  std::vector<uint8_t> block(34, 0);
  block[0] = 0b100 | (0xAB << 3 & 0xFF);
  block[1] = 0xAB >> 5;
  std::unique_ptr<KVLDRMServices::IKeyContribution> revocation(
      KVLDRMServices::CreateRevocationKeyContribution(block.data(), static_cast<uint32_t>(block.size())));
  ASSERT_TRUE(revocation);
  uint8_t level = 0;
  Secret entry{};
  ASSERT_TRUE(KVLDRMServices::LookUpRevocationEntry(block.data(), 34, &level, entry.data()));
  EXPECT_EQ(level, 32);
  EXPECT_EQ(entry[0], 0xAB);
  ASSERT_TRUE(KVLDRMServices::ReadContributionSecret(revocation.get(), held.data()));
  KVLDRMServices::RevocationContributionSecret(entry.data(), 32, expected.data());
  EXPECT_EQ(held, expected);

  // A tree with only a right branch has nothing for key 0.
  std::vector<uint8_t> rightOnly = {0b010, 0, 0};
  EXPECT_EQ(KVLDRMServices::CreateRevocationKeyContribution(rightOnly.data(), 3), nullptr);

  // The container goes back to the pool, wiped, with the contribution.
  CSMCManager* manager = KVLDRMServices::ContainerManager();
  const size_t pooled = manager->PooledCount(27);
  text.reset();
  EXPECT_EQ(manager->PooledCount(27), pooled + 1);
}

}  // namespace
