#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kelvane/redundancy/CKVLRedundancyFileCache.h"
#include "kelvane/redundancy/CKVLRedundancyGenerator.h"
#include "support/RecordingReceiver.h"
#include "support/TemporaryFolder.h"

using namespace udf;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint64_t kPacket = 8192;

// One image's parity through its own file cache, checked against the parity computed here.
bool ParityThroughFileCache(const std::wstring& folder, uint8_t seed) {
  CKVLRedundancyGenerator generator;
  if (!generator.Compute(0, 400 * kPacket, 130 * kPacket, kPacket)) return false;
  KVLFileCacheLimits limits;
  limits.folder = folder;
  limits.slotBytes = 16 * kPacket;
  limits.runBytes = 4 * kPacket;
  CKVLRedundancyFileCache cache(&generator, kPacket, nullptr, limits);
  if (!cache.Open()) return false;
  std::vector<Bytes> expected(generator.GetRowCount(), Bytes(kPacket, 0));
  Bytes packet(kPacket);
  for (uint64_t number = 0; number < 400; ++number) {
    for (size_t i = 0; i < kPacket; ++i) packet[i] = static_cast<uint8_t>(seed + number * i);
    if (!cache.AddData(packet.data(), number)) return false;
    for (uint64_t row : generator.GetParityRowsOf(number)) {
      for (size_t i = 0; i < kPacket; ++i) expected[row][i] ^= packet[i];
    }
  }
  RecordingReceiver receiver;
  if (!cache.WriteCachedData(&receiver)) return false;
  Bytes all;
  for (const Bytes& row : expected) all.insert(all.end(), row.begin(), row.end());
  return receiver.GetBuffer() == all;
}

TEST(FileCacheThreaded, TwoCachesAtOnceInOneFolderBothSucceed) {
  TemporaryFolder folder;
  const std::wstring path(folder.Path().begin(), folder.Path().end());
  bool results[2] = {false, false};
  std::thread first([&] { results[0] = ParityThroughFileCache(path, 1); });
  std::thread second([&] { results[1] = ParityThroughFileCache(path, 2); });
  first.join();
  second.join();
  EXPECT_TRUE(results[0]);
  EXPECT_TRUE(results[1]);
}

}  // namespace
