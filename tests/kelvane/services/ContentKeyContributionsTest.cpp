/*
 * Tests key contributions from their making to the encryption they unlock. Factory functions turn
 * a revocation tree, a text or 16 given bytes into a contribution that works with a manager and a
 * registry, and its secret is then read back, turned into check values or added to an access key.
 * Expected secrets come from the plain derivation functions, so the path through the objects is
 * compared with the direct calculation. Contributions have to be destroyed before the manager and
 * the registry, which the fixture ensures by owning those two.
 */
#include <gtest/gtest.h>

#include <cryptopp/sha.h>

#include <cstring>
#include <functional>
#include <memory>

#include "kelvane/services/CContentAccessKey.h"
#include "kelvane/services/CContentEncryption.h"
#include "kelvane/services/CKeyContribution.h"
#include "kelvane/services/CKeyedRegistry.h"
#include "kelvane/services/CSMCManager.h"
#include "kelvane/services/ContentKeyContributions.h"
#include "kelvane/services/ContentKeyDerivation.h"
#include "kelvane/services/CryptoTestSupport.h"

using namespace KVLDRMServices;

namespace {

// A revocation tree's bit stream, least significant bit of each byte first.
class TreeStream {
 public:
  void Bit(bool bit) {
    // A new byte begins whenever the count reaches a multiple of 8, so the ninth bit becomes bit 0
    // of the second byte.
    if (m_bits % 8 == 0) m_bytes.push_back(0);
    if (bit) m_bytes.back() |= static_cast<uint8_t>(1 << (m_bits % 8));
    ++m_bits;
  }
  // Writes one node: a flag for a left child, a flag for a right child, a flag for an entry, and
  // then the entry's bits if there is one. Nodes follow in depth-first order, so a left child with
  // everything below it comes before the right child. An entry starts after three flag bits and is
  // therefore not aligned to bytes: a root leaf takes 3 + 128 = 131 bits, or 17 bytes.
  void Node(bool left, bool right, const Bytes* entry) {
    Bit(left);
    Bit(right);
    Bit(entry != nullptr);
    if (entry)
      for (uint8_t byte : *entry)
        for (int i = 0; i < 8; ++i) Bit((byte >> i) & 1);
  }
  const Bytes& Data() const { return m_bytes; }

 private:
  Bytes m_bytes;
  size_t m_bits = 0;
};

using Contribution = std::unique_ptr<IKeyContribution>;

class ContentKeyContributions : public testing::Test {
 protected:
  // The contributions go before the manager and the registry they use.
  CSMCManager m_manager;
  // Fixture members outlive the local variables of a test body, so contributions held in locals
  // are destroyed while both objects still exist.
  CKeyedRegistry m_registry;

  // An unreadable secret comes back as text that no hex string can equal, so it fails the
  // comparison in the calling test instead of passing unnoticed.
  std::string SecretOf(IKeyContribution* contribution) {
    uint8_t secret[16];
    if (!ReadContributionSecret(m_manager, m_registry, contribution, secret)) return "<unreadable>";
    return ToHex(secret, 16);
  }
};

TEST_F(ContentKeyContributions, RevocationEntryAndLevelFollowTheKeyBitZeroPath) {
  const Bytes entry = RandomBytes(16, 41);
  const Bytes other = RandomBytes(16, 42);
  struct Case {
    const char* name;
    std::function<void(TreeStream&)> build;
    bool found;
    // The level is 32 at the root and falls by one with each step to the left, so an entry one
    // step down has level 31.
    uint8_t level;
  };
  // The search follows left children until there is none and takes the entry of the node where it
  // stops. It never turns right, so a tree with only a right child yields nothing even though that
  // child has an entry.
  const Case cases[] = {
      {"root leaf", [&](TreeStream& s) { s.Node(false, false, &entry); }, true, 32},
      {"one step left", [&](TreeStream& s) { s.Node(true, false, nullptr); s.Node(false, false, &entry); }, true, 31},
      // A node with an entry and a child is passed through.
      {"entry passed through",
       [&](TreeStream& s) { s.Node(true, true, &other); s.Node(false, false, &entry); s.Node(false, false, &other); },
       true, 31},
      {"only a right child", [&](TreeStream& s) { s.Node(false, true, nullptr); s.Node(false, false, &entry); }, false, 0},
      {"leaf without entry", [&](TreeStream& s) { s.Node(false, false, nullptr); }, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TreeStream stream;
    c.build(stream);
    uint8_t level = 0, found[16] = {};
    EXPECT_EQ(LookUpRevocationEntry(stream.Data().data(), static_cast<uint32_t>(stream.Data().size()), &level, found), c.found);
    // Creating a contribution must agree with the plain lookup: a tree without a matching entry
    // gives null instead of an object.
    Contribution contribution(CreateRevocationKeyContribution(m_manager, m_registry, stream.Data().data(),
                                                              static_cast<uint32_t>(stream.Data().size())));
    EXPECT_EQ(contribution != nullptr, c.found);
    if (!c.found) continue;
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(ToHex(found, 16), ToHex(entry));
    uint8_t expected[16];
    // The level goes into the secret together with the entry, so a wrong level would show here as
    // well.
    RevocationContributionSecret(entry.data(), c.level, expected);
    EXPECT_EQ(SecretOf(contribution.get()), ToHex(expected, 16));
  }
}

TEST_F(ContentKeyContributions, TextContributionsHoldTheirSecretAndCheckPasswords) {
  Contribution right(CreateTextKeyContribution(m_manager, m_registry, L"geheim \U0001F511"));
  // A second object from the same text shows that the check values depend on the text and not on
  // the object. The third differs only in the case of its first letter.
  Contribution again(CreateTextKeyContribution(m_manager, m_registry, L"geheim \U0001F511"));
  Contribution wrong(CreateTextKeyContribution(m_manager, m_registry, L"Geheim \U0001F511"));
  ASSERT_TRUE(right && again && wrong);
  uint8_t expected[16];
  TextContributionSecret(L"geheim \U0001F511", expected);
  EXPECT_EQ(SecretOf(right.get()), ToHex(expected, 16));
  uint32_t kind = 0, id = 0;
  // Kind and id are offered through a second interface of the same object, which the cast reaches.
  // The id is also the key under which the registry holds the contribution's value.
  dynamic_cast<IKeyContributionAccess*>(right.get())->GetContribution(&kind, &id);
  EXPECT_EQ(kind, CKeyContribution::kText);

  const Bytes furtherSecret = RandomBytes(16, 43);
  Contribution further(CreateKeyContribution(m_manager, m_registry, CKeyContribution::kFurther, furtherSecret.data()));
  uint8_t stored[16], check[16], storedCombined[16], combined[16];
  ASSERT_TRUE(GetContributionCheckValue(m_manager, m_registry, right.get(), stored));
  ASSERT_TRUE(GetCombinedCheckValue(m_manager, m_registry, right.get(), further.get(), storedCombined));
  ASSERT_TRUE(GetContributionCheckValue(m_manager, m_registry, again.get(), check));
  ASSERT_TRUE(GetCombinedCheckValue(m_manager, m_registry, again.get(), further.get(), combined));
  EXPECT_EQ(ToHex(check, 16), ToHex(stored, 16));
  EXPECT_EQ(ToHex(combined, 16), ToHex(storedCombined, 16));
  ASSERT_TRUE(GetContributionCheckValue(m_manager, m_registry, wrong.get(), check));
  ASSERT_TRUE(GetCombinedCheckValue(m_manager, m_registry, wrong.get(), further.get(), combined));
  EXPECT_NE(ToHex(check, 16), ToHex(stored, 16));
  EXPECT_NE(ToHex(combined, 16), ToHex(storedCombined, 16));
  // A missing contribution gives no check value, and a null text gives no contribution.
  EXPECT_FALSE(GetContributionCheckValue(m_manager, m_registry, nullptr, check));
  EXPECT_EQ(CreateTextKeyContribution(m_manager, m_registry, nullptr), nullptr);
}

TEST_F(ContentKeyContributions, RegistryValueOfTheContributionComesFirst) {
  const Bytes inContainer = RandomBytes(16, 44), inRegistry = RandomBytes(16, 45);
  Contribution further(CreateKeyContribution(m_manager, m_registry, CKeyContribution::kFurther, inContainer.data()));
  uint32_t kind = 0, id = 0;
  dynamic_cast<IKeyContributionAccess*>(further.get())->GetContribution(&kind, &id);
  EXPECT_EQ(SecretOf(further.get()), ToHex(inContainer));
  // Puts a different value into the registry under the contribution's id. Reading the secret must
  // now return this one instead of the value given at creation.
  ASSERT_EQ(m_registry.InsertValue(id, 0, 16, inRegistry.data()), 1);
  EXPECT_EQ(SecretOf(further.get()), ToHex(inRegistry));
  further.reset();
  // Destroying the contribution also removes its registry entry, even though the test inserted
  // that entry itself. id was fetched earlier, since the object can no longer be asked.
  uint32_t length = 0;
  EXPECT_EQ(m_registry.GetValueLength(id, 0, &length), 0);
}

TEST_F(ContentKeyContributions, FurtherContributionLivesInTheRegistryUntilItGoes) {
  const Bytes secret = RandomBytes(16, 46);
  Contribution further(CreateFurtherKeyContribution(m_manager, m_registry, secret.data()));
  ASSERT_NE(further, nullptr);
  uint32_t kind = 0, id = 0;
  dynamic_cast<IKeyContributionAccess*>(further.get())->GetContribution(&kind, &id);
  EXPECT_EQ(kind, CKeyContribution::kFurther);
  uint8_t stored[16] = {};
  // Here the factory itself has put the secret into the registry, where CreateKeyContribution left
  // that to the test above.
  ASSERT_EQ(m_registry.GetValue(id, 0, stored), 1);
  EXPECT_EQ(ToHex(stored, 16), ToHex(secret));
  EXPECT_EQ(SecretOf(further.get()), ToHex(secret));
  further.reset();
  uint32_t length = 0;
  EXPECT_EQ(m_registry.GetValueLength(id, 0, &length), 0);
  EXPECT_EQ(CreateFurtherKeyContribution(m_manager, m_registry, nullptr), nullptr);
}

std::string Sha1Of(const Bytes& data) {
  uint8_t digest[20];
  CryptoPP::SHA1().CalculateDigest(digest, data.data(), data.size());
  return ToHex(digest, 20);
}

TEST_F(ContentKeyContributions, EncryptionThroughContributionsForBothAccessModes) {
  TreeStream tree;
  const Bytes entry = RandomBytes(16, 46);
  tree.Node(false, false, &entry);
  Contribution revocation(CreateRevocationKeyContribution(m_manager, m_registry, tree.Data().data(),
                                                          static_cast<uint32_t>(tree.Data().size())));
  Contribution password(CreateTextKeyContribution(m_manager, m_registry, L"password 2"));
  Contribution wrongPassword(CreateTextKeyContribution(m_manager, m_registry, L"password 3"));
  const Bytes furtherSecret = RandomBytes(16, 47);
  Contribution further(CreateKeyContribution(m_manager, m_registry, CKeyContribution::kFurther, furtherSecret.data()));
  ASSERT_TRUE(revocation && password && wrongPassword && further);

  // Builds an encryption from the revocation entry, the given password and, for mode 1, the
  // further contribution, in that order. The access key is destroyed on return, while the
  // encryption stays in use.
  auto encryption = [&](int mode, IKeyContribution* pass) {
    std::unique_ptr<IContentAccessKey> key(CreateContentAccessKey(&m_manager, &m_registry));
    key->AddContribution(revocation.get());
    key->AddContribution(pass);
    if (mode == 1) key->AddContribution(further.get());
    std::unique_ptr<IContentEncryption> result(CreateContentEncryption());
    EXPECT_TRUE(result->SetAccessKey(key.get()));
    return result;
  };
  const Bytes file = RandomBytes(9 * 2048, 48);
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    Bytes data = file;
    ASSERT_TRUE(encryption(mode, password.get())->Encrypt(77, data.data(), 9));
    // Kept because decryption overwrites data, and the attempt with the wrong password needs the
    // ciphertext again.
    const Bytes encrypted = data;
    ASSERT_TRUE(encryption(mode, password.get())->Decrypt(77, data.data(), 9));
    EXPECT_EQ(Sha1Of(data), Sha1Of(file));
    data = encrypted;
    // The wrong password does not make Decrypt fail; it only gives other bytes, which the digest
    // reveals.
    ASSERT_TRUE(encryption(mode, wrongPassword.get())->Decrypt(77, data.data(), 9));
    EXPECT_NE(Sha1Of(data), Sha1Of(file));
  }

  // A contribution that cannot be read leaves no key rather than a weaker one.
  CContentAccessKey spoiled(&m_manager, &m_registry);
  spoiled.AddContribution(revocation.get());
  // The readable contribution added before does not rescue the key: one bad addition makes
  // SetAccessKey refuse it.
  spoiled.AddContribution(nullptr);
  CContentEncryption none;
  EXPECT_FALSE(none.SetAccessKey(&spoiled));
}

}  // namespace
