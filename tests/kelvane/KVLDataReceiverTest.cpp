#include <gtest/gtest.h>

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>
#include <cryptopp/sha.h>

#include <cstring>
#include <memory>
#include <vector>

#include "kelvane/CKVLDataReceiver.h"
#include "kelvane/IKVLRedundancyFeed.h"
#include "kelvane/services/CContentAccessKey.h"
#include "kelvane/services/CContentEncryption.h"
#include "kelvane/services/CContentHashGeneratorAESHash.h"
#include "kelvane/services/ContentKeyDerivation.h"
#include "kelvane/services/CryptoTestSupport.h"

using namespace udf;
using namespace KVLDRMServices;

namespace {

class RecordingReceiver : public IDataReceiver {
 public:
  bool Receive(const void* data, int64_t length) override {
    ++calls;
    const auto* bytes = static_cast<const uint8_t*>(data);
    received.insert(received.end(), bytes, bytes + length);
    return calls != failAtCall;
  }
  Bytes received;
  int calls = 0;
  int failAtCall = -1;
};

class RecordingFeed : public IKVLRedundancyFeed {
 public:
  bool AddData(const void* data, uint64_t length) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    fed.insert(fed.end(), bytes, bytes + length);
    return !fail;
  }
  Bytes fed;
  bool fail = false;
};

// One content key, and the means to decrypt a sector with nothing but AES-CBC and the written
// derivation, so that the receiver's sector numbering is checked independently of the services.
struct Key {
  CContentAccessKey access;
  std::unique_ptr<CContentEncryption> encryption;
  explicit Key(uint32_t seed) {
    const Bytes secret = RandomBytes(16, seed);
    access.AddSecret(secret.data());
    encryption.reset(CreateContentEncryption());
    EXPECT_TRUE(encryption->SetAccessKey(&access));
  }

  Bytes DecryptSector(const uint8_t* sector, uint32_t number) const {
    uint8_t ivKey[16];
    uint8_t iv[16];
    SectorIvKey(access.ContentKey(), ivKey);
    SectorIv(ivKey, number, iv);
    CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption cbc(access.ContentKey(), 16, iv);
    Bytes plain(2048);
    cbc.ProcessData(plain.data(), sector, 2048);
    return plain;
  }
};

Bytes AesHashOf(const Bytes& data) {
  std::unique_ptr<IContentHashGeneratorAESHash> hash(CreateContentHashGeneratorAESHash());
  hash->Init();
  hash->Update(data.data(), static_cast<uint32_t>(data.size()));
  Bytes digest(16);
  hash->Final(digest.data());
  return digest;
}

Bytes Sha1Of(const Bytes& data) {
  Bytes digest(20);
  CryptoPP::SHA1().CalculateDigest(digest.data(), data.data(), data.size());
  return digest;
}

Bytes Slice(const Bytes& bytes, size_t offset, size_t length) {
  return Bytes(bytes.begin() + offset, bytes.begin() + offset + length);
}

constexpr uint64_t kFilePosition = 40 * 2048;

TEST(KVLDataReceiver, FileTailWaitsForItsPaddingThenGoesOutEncryptedAndDigested) {
  Key key(1);
  RecordingReceiver out;
  std::vector<uint8_t> digest;
  CKVLDataReceiver receiver(&out, 2048, {key.encryption.get(), nullptr, nullptr}, false, nullptr);
  const Bytes file = RandomBytes(5000, 2);
  const Bytes untouched = file;

  ASSERT_TRUE(receiver.BeginFile(1, 0, &digest, kFilePosition));
  ASSERT_TRUE(receiver.Receive(file.data(), file.size()));
  ASSERT_TRUE(receiver.EndFile());
  EXPECT_EQ(file, untouched) << "the writer's buffer must stay as it was";
  EXPECT_EQ(out.received.size(), 4096u);
  EXPECT_TRUE(digest.empty()) << "the digest waits for the file's last block";
  EXPECT_FALSE(receiver.Close());

  const Bytes padding(1144, 0);
  ASSERT_TRUE(receiver.Receive(padding.data(), padding.size()));
  EXPECT_TRUE(receiver.Close());
  ASSERT_EQ(out.received.size(), 6144u);

  Bytes plain = file;
  plain.resize(6144, 0);
  for (uint32_t block = 0; block < 3; ++block) {
    EXPECT_EQ(key.DecryptSector(&out.received[block * 2048], 40 + block),
              Slice(plain, block * 2048, 2048))
        << "block " << block;
  }
  EXPECT_NE(Slice(out.received, 0, 2048), Slice(plain, 0, 2048));
  EXPECT_EQ(digest, AesHashOf(out.received)) << "the digest covers the encrypted bytes";

  // After the file the receiver passes bytes through again.
  const Bytes after = RandomBytes(100, 3);
  ASSERT_TRUE(receiver.Receive(after.data(), after.size()));
  EXPECT_EQ(Slice(out.received, 6144, 100), after);
}

TEST(KVLDataReceiver, FileArrivingInSmallPiecesEncryptsTheSameAsInOne) {
  Key key(4);
  const Bytes file = RandomBytes(3 * 2048 + 17, 5);
  const Bytes padding(2048 - 17, 0);
  auto write = [&](size_t piece) {
    RecordingReceiver out;
    CKVLDataReceiver receiver(&out, 2048, {nullptr, key.encryption.get(), nullptr}, false, nullptr);
    EXPECT_TRUE(receiver.BeginFile(0, 1, nullptr, kFilePosition));
    for (size_t offset = 0; offset < file.size(); offset += piece) {
      EXPECT_TRUE(receiver.Receive(&file[offset], std::min(piece, file.size() - offset)));
    }
    EXPECT_TRUE(receiver.EndFile());
    EXPECT_TRUE(receiver.Receive(padding.data(), padding.size()));
    EXPECT_TRUE(receiver.Close());
    return out.received;
  };
  const Bytes whole = write(file.size());
  EXPECT_EQ(write(1000), whole);
  EXPECT_EQ(write(2048), whole);
}

struct SelectionCase {
  uint8_t passwordFlag;
  uint8_t accessMode;
  int expected;  // index into the encryptions given, -1 for none
};

class KVLDataReceiverSelection : public testing::TestWithParam<SelectionCase> {};

TEST_P(KVLDataReceiverSelection, FlagsChooseTheEncryption) {
  Key keys[3] = {Key(10), Key(11), Key(12)};
  RecordingReceiver out;
  CKVLDataReceiver receiver(
      &out, 2048,
      {keys[0].encryption.get(), keys[1].encryption.get(), keys[2].encryption.get()}, false,
      nullptr);
  const Bytes block = RandomBytes(2048, 13);
  ASSERT_TRUE(receiver.BeginFile(GetParam().passwordFlag, GetParam().accessMode, nullptr, 0));
  ASSERT_TRUE(receiver.Receive(block.data(), block.size()));
  ASSERT_TRUE(receiver.EndFile());
  if (GetParam().expected < 0) {
    EXPECT_EQ(out.received, block);
  } else {
    EXPECT_EQ(keys[GetParam().expected].DecryptSector(out.received.data(), 0), block);
  }
}

INSTANTIATE_TEST_SUITE_P(Flags, KVLDataReceiverSelection,
                         testing::Values(SelectionCase{1, 0, 0}, SelectionCase{1, 2, 0},
                                         SelectionCase{0, 1, 1}, SelectionCase{1, 1, 2},
                                         SelectionCase{0, 0, -1}, SelectionCase{0, 2, -1}));

TEST(KVLDataReceiver, RefusesAFileItCouldOnlyWriteInTheClear) {
  Key key(20);
  RecordingReceiver out;
  // Only the password encryption exists: a file needing the further contribution is refused.
  CKVLDataReceiver receiver(&out, 2048, {key.encryption.get(), nullptr, nullptr}, false, nullptr);
  EXPECT_FALSE(receiver.BeginFile(0, 1, nullptr, 0));
  EXPECT_FALSE(receiver.BeginFile(1, 1, nullptr, 0));
  EXPECT_TRUE(receiver.Close());

  CKVLDataReceiver none(&out, 2048, {}, false, nullptr);
  EXPECT_FALSE(none.BeginFile(1, 0, nullptr, 0));
  // Not encrypted by its flags, so nothing is missing.
  EXPECT_TRUE(none.BeginFile(0, 2, nullptr, 0));
}

TEST(KVLDataReceiver, RefusesBlocksOtherThanTheEncryptionSectors) {
  Key key(21);
  RecordingReceiver out;
  CKVLDataReceiver receiver(&out, 512, {key.encryption.get(), nullptr, nullptr}, false, nullptr);
  EXPECT_FALSE(receiver.BeginFile(1, 0, nullptr, 0));
  EXPECT_FALSE(receiver.BeginFile(0, 2, nullptr, 0));
}

TEST(KVLDataReceiver, UnencryptedFileStillGetsItsDigest) {
  RecordingReceiver out;
  std::vector<uint8_t> digest;
  CKVLDataReceiver receiver(&out, 2048, {}, false, nullptr);
  const Bytes file = RandomBytes(4096, 22);
  ASSERT_TRUE(receiver.BeginFile(0, 2, &digest, 0));
  ASSERT_TRUE(receiver.Receive(file.data(), file.size()));
  ASSERT_TRUE(receiver.EndFile());
  EXPECT_EQ(out.received, file);
  EXPECT_EQ(digest, AesHashOf(file));
}

TEST(KVLDataReceiver, OpenTailAtCloseIsNeverSent) {
  Key key(23);
  RecordingReceiver out;
  const Bytes file = RandomBytes(2048 + 10, 24);
  {
    CKVLDataReceiver receiver(&out, 2048, {key.encryption.get(), nullptr, nullptr}, false,
                              nullptr);
    ASSERT_TRUE(receiver.BeginFile(1, 0, nullptr, 0));
    ASSERT_TRUE(receiver.Receive(file.data(), file.size()));
    ASSERT_TRUE(receiver.EndFile());
    EXPECT_FALSE(receiver.Close());
    // A second file cannot start while the first one's block is open.
    EXPECT_FALSE(receiver.BeginFile(1, 0, nullptr, 2048 * 2));
  }
  EXPECT_EQ(out.received.size(), 2048u);
}

TEST(KVLDataReceiver, FailureSendingTheCompletedBlockFailsTheReceive) {
  Key key(25);
  RecordingReceiver out;
  out.failAtCall = 2;
  CKVLDataReceiver receiver(&out, 2048, {key.encryption.get(), nullptr, nullptr}, false, nullptr);
  const Bytes file = RandomBytes(2048 + 10, 26);
  ASSERT_TRUE(receiver.BeginFile(1, 0, nullptr, 0));
  ASSERT_TRUE(receiver.Receive(file.data(), file.size()));
  ASSERT_TRUE(receiver.EndFile());
  const Bytes padding(2038, 0);
  EXPECT_FALSE(receiver.Receive(padding.data(), padding.size()));
}

TEST(KVLDataReceiver, PassesThroughOutsideFilesAndFeedsTheReliabilityData) {
  RecordingReceiver out;
  RecordingFeed feed;
  CKVLDataReceiver receiver(&out, 2048, {}, false, &feed);
  const Bytes bytes = RandomBytes(777, 27);
  EXPECT_TRUE(receiver.Receive(bytes.data(), 0));
  EXPECT_EQ(out.calls, 1) << "an empty chunk is forwarded too";
  EXPECT_TRUE(receiver.Receive(bytes.data(), bytes.size()));
  EXPECT_EQ(out.received, bytes);
  EXPECT_EQ(feed.fed, bytes);

  feed.fail = true;
  EXPECT_FALSE(receiver.Receive(bytes.data(), bytes.size()));
}

TEST(KVLDataReceiver, ImageDigestCoversWhatWentOutBeforeItWasTaken) {
  RecordingReceiver out;
  CKVLDataReceiver receiver(&out, 2048, {}, true, nullptr);
  const Bytes before = RandomBytes(3000, 28);
  const Bytes after = RandomBytes(256, 29);
  ASSERT_TRUE(receiver.Receive(before.data(), before.size()));
  const std::vector<uint8_t> digest = receiver.GetImageDigest();
  ASSERT_TRUE(receiver.Receive(after.data(), after.size()));
  EXPECT_EQ(digest, Sha1Of(before));
  EXPECT_EQ(receiver.GetImageDigest(), digest);

  CKVLDataReceiver unsigned_(&out, 2048, {}, false, nullptr);
  ASSERT_TRUE(unsigned_.Receive(before.data(), before.size()));
  EXPECT_EQ(unsigned_.GetImageDigest(), Bytes(20, 0));

  // A copy for rendering packets again keeps the keys but hashes nothing.
  CKVLDataReceiver copy(&out, receiver);
  EXPECT_EQ(copy.GetImageDigest(), Bytes(20, 0));
}

}  // namespace
