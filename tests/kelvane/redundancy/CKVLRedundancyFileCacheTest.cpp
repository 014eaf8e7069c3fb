#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sched.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kelvane/redundancy/CKVLRedundancyFileCache.h"
#include "kelvane/redundancy/CKVLRedundancyGenerator.h"
#include "support/RecordingReceiver.h"
#include "support/TemporaryFolder.h"

using namespace udf;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint64_t kPacket = 32768;

std::string Utf8(const std::wstring& wide) { return std::string(wide.begin(), wide.end()); }

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

bool Exists(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

// 3000 data packets in 1500 groups of two, no group wrapping round: data packet r belongs to
// group r mod 1500 alone.
std::unique_ptr<CKVLRedundancyGenerator> Groups() {
  auto generator = std::make_unique<CKVLRedundancyGenerator>();
  EXPECT_TRUE(generator->Compute(0, 3000 * kPacket, 1502 * kPacket, kPacket));
  EXPECT_EQ(generator->GetRowCount(), 1500u);
  EXPECT_EQ(generator->SlotCount(), 3000u);
  return generator;
}

Bytes PacketOf(uint64_t number) {
  Bytes bytes(kPacket);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(number * 31 + i);
  return bytes;
}

class FileCache : public ::testing::Test {
 protected:
  KVLFileCacheLimits Limits() const {
    KVLFileCacheLimits limits;
    limits.folder = std::wstring(folder.Path().begin(), folder.Path().end());
    return limits;
  }

  TemporaryFolder folder;
  std::unique_ptr<CKVLRedundancyGenerator> generator = Groups();
};

TEST_F(FileCache, SlotsAndRunsFollowThePacketSize) {
  CKVLRedundancyFileCache cache(generator.get(), kPacket, nullptr, Limits());
  ASSERT_TRUE(cache.Open());
  EXPECT_EQ(cache.GetSlotCount(), 1024u);
  EXPECT_EQ(cache.GetRunLength(), 512u);
}

TEST_F(FileCache, TheFirstRowBeyondTheSlotsEvictsEveryCachedRow) {
  CKVLRedundancyFileCache cache(generator.get(), kPacket, nullptr, Limits());
  ASSERT_TRUE(cache.Open());
  for (uint64_t packet = 0; packet < 1024; ++packet) {
    ASSERT_TRUE(cache.AddData(PacketOf(packet).data(), packet));
  }
  EXPECT_EQ(cache.GetCachedRowCount(), 1024u);
  ASSERT_TRUE(cache.AddData(PacketOf(1024).data(), 1024));
  EXPECT_EQ(cache.GetCachedRowCount(), 1u);
  // Rows 0 and 1 again, now merged with what the file holds.
  ASSERT_TRUE(cache.AddData(PacketOf(1500).data(), 1500));
  ASSERT_TRUE(cache.AddData(PacketOf(1501).data(), 1501));
  RecordingReceiver receiver;
  ASSERT_TRUE(cache.WriteCachedData(&receiver));
  const Bytes& data = receiver.GetBuffer();
  ASSERT_EQ(data.size(), 1500 * kPacket);
  for (uint64_t row : {0, 1, 2, 1024, 1025}) {
    Bytes expected(kPacket, 0);
    if (row <= 1024) expected = PacketOf(row);
    if (row < 2) {
      const Bytes other = PacketOf(row + 1500);
      for (size_t i = 0; i < kPacket; ++i) expected[i] ^= other[i];
    }
    EXPECT_EQ(Bytes(data.begin() + row * kPacket, data.begin() + (row + 1) * kPacket), expected)
        << "row " << row;
  }
}

TEST_F(FileCache, OpenBeforeEveryStructureKeepsTheFile) {
  CKVLRedundancyFileCache cache(generator.get(), kPacket, nullptr, Limits());
  ASSERT_TRUE(cache.Open());
  const std::wstring name = cache.GetCacheFileName();
  ASSERT_TRUE(cache.AddData(PacketOf(7).data(), 7));
  ASSERT_TRUE(cache.Open());
  EXPECT_EQ(cache.GetCacheFileName(), name);
  EXPECT_EQ(cache.GetCachedRowCount(), 1u);
}

TEST_F(FileCache, ThePrivateFolderAndItsPartsAreForThisUserAloneAndGoAtTheEnd) {
  std::string base;
  {
    KVLFileCacheLimits limits = Limits();
    // Parts of 8 MiB: the 47 MiB of reliability data take six.
    limits.largestPart = 8 << 20;
    CKVLRedundancyFileCache cache(generator.get(), kPacket, nullptr, limits);
    ASSERT_TRUE(cache.Open());
    base = Utf8(cache.GetCacheFileName());
    ASSERT_EQ(FolderOf(FolderOf(base)), folder.Path());
    EXPECT_EQ(ModeOf(FolderOf(base)), 0700u);
    EXPECT_EQ(ModeOf(base), 0600u);
    EXPECT_EQ(ModeOf(base + ".005"), 0600u);
    EXPECT_FALSE(Exists(base + ".006"));
    ASSERT_TRUE(cache.AddData(PacketOf(1).data(), 1));
    RecordingReceiver receiver;
    ASSERT_TRUE(cache.WriteCachedData(&receiver));
    // Once sent, nothing of it is left to a process that ends without destroying the cache,
    // yet it can be sent again.
    EXPECT_FALSE(Exists(base));
    EXPECT_FALSE(Exists(FolderOf(base)));
    RecordingReceiver again;
    ASSERT_TRUE(cache.WriteCachedData(&again));
    EXPECT_EQ(again.GetBuffer(), receiver.GetBuffer());
  }
  EXPECT_FALSE(Exists(base));
  EXPECT_FALSE(Exists(FolderOf(base)));
}

TEST_F(FileCache, AFolderThatCannotHoldTheFileFailsOpenAndTheWrite) {
  KVLFileCacheLimits limits = Limits();
  limits.folder += L"/missing";
  CKVLRedundancyFileCache cache(generator.get(), kPacket, nullptr, limits);
  EXPECT_FALSE(cache.Open());
  EXPECT_TRUE(cache.HasFailed());
  EXPECT_FALSE(cache.AddData(PacketOf(0).data(), 0));
  RecordingReceiver receiver;
  EXPECT_FALSE(cache.WriteCachedData(&receiver));
  EXPECT_TRUE(receiver.GetBuffer().empty());
}

// A full volume: the file is sized (sparse) but runs cannot be written. The failure stays, the
// eviction loop ends, nothing is sent, and the folder goes when the cache does.
TEST_F(FileCache, ARunThatCannotBeWrittenFailsTheCacheForGood) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Exit codes: 0 passed, 1 to 9 the failed check, 77 skipped.
    if (unshare(CLONE_NEWNS) != 0) _exit(77);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
    const std::string mountPoint = folder.File("small");
    mkdir(mountPoint.c_str(), 0700);
    if (mount("none", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0) _exit(77);
    int failed = 0;
    {
      KVLFileCacheLimits limits;
      limits.folder = std::wstring(mountPoint.begin(), mountPoint.end());
      limits.slotBytes = 4 * kPacket;
      limits.runBytes = 4 * kPacket;
      CKVLRedundancyFileCache cache(generator.get(), kPacket, nullptr, limits);
      if (!cache.Open()) failed = 1;
      bool refused = false;
      for (uint64_t packet = 0; packet < 64 && !refused; ++packet) {
        refused = !cache.AddData(PacketOf(packet).data(), packet);
      }
      if (!failed && !refused) failed = 2;
      if (!failed && !cache.HasFailed()) failed = 3;
      if (!failed && cache.AddData(PacketOf(1).data(), 1)) failed = 4;
      RecordingReceiver receiver;
      if (!failed && cache.WriteCachedData(&receiver)) failed = 5;
      if (!failed && !receiver.GetBuffer().empty()) failed = 6;
      if (!failed && cache.Open()) failed = 7;
    }
    // Nothing of the cache is left on the volume.
    if (!failed && !std::filesystem::is_empty(mountPoint)) failed = 8;
    umount(mountPoint.c_str());
    _exit(failed);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileCache, ANewPassStartsFromAnEmptyFile) {
  CKVLRedundancyFileCache cache(generator.get(), kPacket, nullptr, Limits());
  ASSERT_TRUE(cache.Open());
  ASSERT_TRUE(cache.AddData(PacketOf(3).data(), 3));
  const std::string old = Utf8(cache.GetCacheFileName());
  RecordingReceiver first;
  ASSERT_TRUE(cache.WriteCachedData(&first));
  cache.BeginPass();
  EXPECT_FALSE(Exists(FolderOf(old)));
  ASSERT_TRUE(cache.Open());
  ASSERT_TRUE(cache.AddData(PacketOf(4).data(), 4));
  RecordingReceiver second;
  ASSERT_TRUE(cache.WriteCachedData(&second));
  const Bytes& data = second.GetBuffer();
  EXPECT_EQ(Bytes(data.begin() + 3 * kPacket, data.begin() + 4 * kPacket), Bytes(kPacket, 0));
  EXPECT_EQ(Bytes(data.begin() + 4 * kPacket, data.begin() + 5 * kPacket), PacketOf(4));
}

}  // namespace
