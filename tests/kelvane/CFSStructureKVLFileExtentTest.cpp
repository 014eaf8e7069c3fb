#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kelvane/CFSStructureKVLFileExtent.h"
#include "kelvane/CKVLDataReceiver.h"
#include "kelvane/services/CContentAccessKey.h"
#include "kelvane/services/CContentEncryption.h"
#include "kelvane/services/CContentHashGeneratorAESHash.h"
#include "kelvane/services/CryptoTestSupport.h"
#include "udf/model/IPositionManager.h"
#include "support/MemoryDataSource.h"

using namespace udf;
using namespace KVLDRMServices;

namespace {

class FixedPosition : public IPositionManager {
 public:
  explicit FixedPosition(int64_t position) : m_position(position) {}
  int64_t GetPosition(const IFSStructureUDF*) const override { return m_position; }
  int64_t GetSize(const IFSStructureUDF*) const override { return 0; }
  void InvalidateAt(const IFSStructureUDF*) const override {}
  IFSStructureUDF* GetStructureAt(int64_t) const override { return nullptr; }
  IFSStructureUDF* FindStructureAt(int64_t, const IFSStructureUDF*) const override {
    return nullptr;
  }

 private:
  int64_t m_position;
};

class RecordingReceiver : public IDataReceiver {
 public:
  bool Receive(const void* data, int64_t length) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    received.insert(received.end(), bytes, bytes + length);
    return true;
  }
  Bytes received;
};

struct Fixture {
  CContentAccessKey access;
  std::unique_ptr<CContentEncryption> encryption;
  Bytes file = RandomBytes(3 * 2048, 31);
  FixedPosition pm{100 * 2048};
  CFSStructureKVLFileExtent extent{nullptr, std::make_unique<MemoryDataSource>(file), nullptr, 0,
                                   /*digest*/ 1, /*password*/ 1, /*access*/ 0};
  Fixture() {
    const Bytes secret = RandomBytes(16, 30);
    access.AddSecret(secret.data());
    encryption.reset(CreateContentEncryption());
    EXPECT_TRUE(encryption->SetAccessKey(&access));
  }
};

TEST(CFSStructureKVLFileExtent, NeverReachesAPlainReceiver) {
  Fixture f;
  RecordingReceiver plain;
  EXPECT_FALSE(f.extent.Write(f.pm, plain, 2048));
  EXPECT_FALSE(f.extent.WritePart(0, 2048, f.pm, plain, 2048));
  EXPECT_TRUE(plain.received.empty());
}

TEST(CFSStructureKVLFileExtent, WholeFileIsEncryptedAtItsBlocksAndDigested) {
  Fixture f;
  RecordingReceiver out;
  CKVLDataReceiver receiver(&out, 2048, {f.encryption.get(), nullptr, nullptr}, false, nullptr);
  ASSERT_TRUE(f.extent.WritePart(0, f.extent.GetSize(f.pm, 2048), f.pm, receiver, 2048));
  ASSERT_EQ(out.received.size(), f.file.size());

  Bytes expected = f.file;
  ASSERT_TRUE(f.encryption->Encrypt(100, expected.data(), 3));
  EXPECT_EQ(out.received, expected);

  std::unique_ptr<IContentHashGeneratorAESHash> hash(CreateContentHashGeneratorAESHash());
  hash->Init();
  hash->Update(expected.data(), static_cast<uint32_t>(expected.size()));
  Bytes digest(16);
  hash->Final(digest.data());
  EXPECT_EQ(f.extent.GetDigest(), digest);
}

TEST(CFSStructureKVLFileExtent, RangeIsEncryptedAtItsOwnBlocksButGetsNoDigest) {
  Fixture f;
  RecordingReceiver out;
  CKVLDataReceiver receiver(&out, 2048, {f.encryption.get(), nullptr, nullptr}, false, nullptr);
  ASSERT_TRUE(f.extent.WritePart(2048, 2048, f.pm, receiver, 2048));
  Bytes expected(f.file.begin() + 2048, f.file.begin() + 4096);
  ASSERT_TRUE(f.encryption->Encrypt(101, expected.data(), 1));
  EXPECT_EQ(out.received, expected);
  EXPECT_TRUE(f.extent.GetDigest().empty());
}

TEST(CFSStructureKVLFileExtent, MovesWholeWhenACompositeIsCut) {
  Fixture f;
  EXPECT_EQ(f.extent.SplitAt(2048, f.pm, 2048), &f.extent);
  EXPECT_EQ(f.extent.SplitAt(-1, f.pm, 2048), nullptr);
}

}  // namespace
