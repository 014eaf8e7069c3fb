#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ImageReaders.h"
#include "support/SmallCompilation.h"
#include "support/TemporaryFolder.h"
#include "support/TestGeneratorHost.h"
#include "udfgen/OpenGenerator.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kWindow = 64 * 1024;
constexpr int64_t kBlock = 2048;

Bytes ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint64_t BigEndian(const Bytes& bytes, size_t offset, size_t width) {
  uint64_t value = 0;
  for (size_t index = 0; index < width; ++index) value = value << 8 | bytes.at(offset + index);
  return value;
}

// Each item of the chain read in 64 KiB windows to where it starts; -1 when an item failed.
int64_t WriteChain(CTransferItem* first, const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return -1;
  int64_t total = 0;
  int64_t position = 0;
  bool failed = false;
  for (CTransferItem* item = first; item && !failed; item = item->GetNextItem()) {
    if (item->HasFixedStart()) position = int64_t{item->GetStartAddress()} * kBlock;
    if (item->Start() != 0) {
      failed = true;
      break;
    }
    std::vector<uint8_t> window(kWindow);
    uint32_t count = 0;
    std::fseek(file, static_cast<long>(position), SEEK_SET);
    while (item->Read(window.data(), kWindow, &count) == 0 && count > 0) {
      std::fwrite(window.data(), 1, count, file);
      position += count;
      total += count;
      if (count < kWindow) break;
    }
    item->End();
  }
  std::fclose(file);
  return failed ? -1 : total;
}

struct GeneratorDeleter {
  void operator()(CGenerator* generator) const { delete generator; }
};

struct Row {
  uint64_t head;
  std::vector<uint64_t> members;
};

// The reliability entry as a reader finds it: the technology anchor in block 15 names the
// security information, whose first record gives the map's geometry and block.
struct Reliability {
  uint32_t rowLength = 0;
  uint8_t flags = 0;
  uint32_t rowCount = 0;
  uint64_t mapBlock = 0;
  uint64_t mirrorBlock = 0;
  std::vector<Row> rows;
};

Reliability ReadReliability(const Bytes& image) {
  Reliability found;
  const size_t anchor = 15 * kBlock + 64;
  EXPECT_EQ(std::string(image.begin() + anchor + 4, image.begin() + anchor + 8), "KTAS");
  const size_t dsi = BigEndian(image, anchor + 8, 8) * kBlock;
  EXPECT_EQ(std::string(image.begin() + dsi + 4, image.begin() + dsi + 8), "KDSI");
  const size_t record = dsi + 288;
  found.rowLength = static_cast<uint32_t>(BigEndian(image, record, 4));
  found.flags = image.at(record + 4);
  EXPECT_EQ(image.at(record + 5), 1) << "generator kind";
  found.rowCount = static_cast<uint32_t>(BigEndian(image, record + 8, 4));
  found.mapBlock = BigEndian(image, record + 12, 8);
  found.mirrorBlock = BigEndian(image, record + 20, 8);
  size_t at = found.mapBlock * kBlock;
  for (uint32_t r = 0; r < found.rowCount; ++r) {
    Row row{BigEndian(image, at, 4), {}};
    at += 4;
    for (uint32_t j = 0; j < found.rowLength; ++j, at += 4) row.members.push_back(BigEndian(image, at, 4));
    found.rows.push_back(row);
  }
  return found;
}

Bytes Packet(const Bytes& image, uint64_t number, size_t packet) {
  Bytes bytes(packet, 0);
  const size_t begin = number * packet;
  if (begin < image.size()) {
    std::copy(image.begin() + begin, image.begin() + std::min(image.size(), begin + packet),
              bytes.begin());
  }
  return bytes;
}

Bytes XorOfMembers(const Bytes& image, const Row& row, size_t packet, uint64_t except) {
  Bytes sum(packet, 0);
  for (uint64_t member : row.members) {
    if (member == except) continue;
    const Bytes bytes = Packet(image, member, packet);
    for (size_t i = 0; i < packet; ++i) sum[i] ^= bytes[i];
  }
  return sum;
}

bool EveryParityHolds(const Bytes& image, const Reliability& reliability, size_t packet) {
  for (const Row& row : reliability.rows) {
    if (XorOfMembers(image, row, packet, UINT64_MAX) != Packet(image, row.head, packet)) return false;
  }
  return true;
}

// A technology image of the standard folder and 3 MiB more, with reliability data sized by a
// factor of 1.8: what the image leaves of 1.8 times its file data, in parity groups.
TEST(ReliabilityImage, EveryDamagedPacketIsRebuiltFromTheImagesOwnMapAndParity) {
  TemporaryFolder folder;
  std::unique_ptr<SmallCompilation> made = SmallCompilation::Standard();
  CompilationTestItem* large = made->AddFile(made->dataFolder, L"large.bin", 3 * 1024 * 1024 + 5);
  large->SetKVLDigestFlag(1);
  TestCompilation& compilation = made->compilation;
  compilation.technologyEnabled = true;
  compilation.technologySettings.reliabilityRequested = 1;
  compilation.technologySettings.hasReliabilityFactor = 1;
  compilation.technologySettings.reliabilityFactor = 1.8;
  const std::filesystem::path root(folder.Path());
  made->WriteTo(root / "source");
  TestGeneratorHost host;
  host.compilation = &compilation;
  RecorderList recorders;
  ERRMyList()->RemoveAll();
  std::unique_ptr<CGenerator, GeneratorDeleter> generator(OpenGenerator());
  ASSERT_EQ(generator->Prepare(nullptr, &host, 0, &recorders), 0);
  ASSERT_EQ(generator->SetUpSecurity(), 0);
  const std::filesystem::path imagePath = root / "image.udf";
  ASSERT_GT(WriteChain(generator->GetTransferItem(0), imagePath), 0);

  const CommandResult info = RunUdfinfo(imagePath);
  EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
  const CommandResult extracted = Extract7z(imagePath, root / "by7z");
  ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
  EXPECT_EQ(ReadAll(root / "by7z" / "data" / "large.bin"),
            ReadAll(root / "source" / "data" / "large.bin"));

  if (std::optional<CommandResult> listing = KernelRead(imagePath, "udf")) {
    const std::optional<CommandResult> expected = KernelRead(root / "source");
    ASSERT_TRUE(expected);
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(listing->output, expected->output);
  }

  const Bytes image = ReadAll(imagePath);
  const Reliability reliability = ReadReliability(image);
  ASSERT_GT(reliability.rowCount, 0u);
  EXPECT_EQ(reliability.flags, 0) << "parity groups, not copies";
  ASSERT_GT(reliability.mirrorBlock, reliability.mapBlock);
  const size_t mapBytes = size_t{reliability.rowCount} * (reliability.rowLength + 1) * 4;
  EXPECT_TRUE(std::equal(image.begin() + reliability.mapBlock * kBlock,
                         image.begin() + reliability.mapBlock * kBlock + mapBytes,
                         image.begin() + reliability.mirrorBlock * kBlock));
  // The packet is the medium's ECC block; only the right one makes every group add up.
  size_t packet = 0;
  for (size_t blocks : {16, 32}) {
    if (EveryParityHolds(image, reliability, blocks * kBlock)) {
      EXPECT_EQ(packet, 0u) << "two packet sizes fit";
      packet = blocks * kBlock;
    }
  }
  ASSERT_NE(packet, 0u) << "no packet size makes the parity hold";
  for (const Row& row : reliability.rows) {
    for (uint64_t member : row.members) {
      Bytes rebuilt = XorOfMembers(image, row, packet, member);
      const Bytes parity = Packet(image, row.head, packet);
      for (size_t i = 0; i < packet; ++i) rebuilt[i] ^= parity[i];
      ASSERT_EQ(rebuilt, Packet(image, member, packet)) << "packet " << member;
    }
  }
}

}  // namespace
