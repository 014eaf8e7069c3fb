#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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

constexpr uint32_t kWindow = 64 * 1024;
constexpr int64_t kBlock = 2048;
constexpr uint32_t kContinue = 1;

struct GeneratorDeleter {
  void operator()(CGenerator* generator) const { delete generator; }
};

// The chain's bytes where each item goes, as a recorder writes a session: from the session's
// start, a fixed-start item at its start block, the others one after the other.
std::string WriteChain(CTransferItem* item, int64_t sessionStart) {
  std::string image;
  int64_t position = sessionStart * kBlock;
  for (; item; item = item->GetNextItem()) {
    if (item->HasFixedStart()) position = int64_t{item->GetStartAddress()} * kBlock;
    if (item->Start() != 0) return "";
    std::vector<char> window(kWindow);
    uint32_t count = 0;
    while (item->Read(window.data(), kWindow, &count) == 0 && count > 0) {
      if (image.size() < static_cast<size_t>(position) + count) image.resize(static_cast<size_t>(position) + count);
      image.replace(static_cast<size_t>(position), count, window.data(), count);
      position += count;
      if (count < kWindow) break;
    }
    item->End();
  }
  return image;
}

uint32_t Le32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// A continued disc whose session starts at sector 1000: the sectors at the disc's start (the
// multisession information at 15, a recognition sequence at 16, an anchor at 256) lead a reader
// to the new session; the information names the "MS Info File" and its data and the rollback
// data, and fixation tells every item where its data went.
TEST(GeneratorMultisession, AFixedStartLeadsReadersToTheNewSession) {
  TemporaryFolder folder;
  const std::filesystem::path root(folder.Path());
  std::unique_ptr<SmallCompilation> compilation = SmallCompilation::Standard();
  compilation->WriteTo(root / "source");
  CompilationTestItem* info = compilation->AddFile(compilation->root.get(), L"MSINFO.DAT", 100);
  TestCompilation& host = compilation->compilation;
  host.multiSessionMode = kContinue;
  host.volumeId.startSector = 1000;
  host.nextWritableAddress = 1000;
  host.msInfoFile = info;
  // The rollback data is in no folder: the multisession information alone refers to it.
  std::unique_ptr<CompilationTestItem> rollback = CompilationTestItem::File(L"rollback", 5000);
  info->next = rollback.get();
  host.vmsRollbackFile = rollback.get();

  TestGeneratorHost generatorHost;
  generatorHost.compilation = &host;
  RecorderList recorders;
  std::unique_ptr<CGenerator, GeneratorDeleter> generator(OpenGenerator());
  ERRMyList()->RemoveAll();
  ASSERT_EQ(generator->Prepare(nullptr, &generatorHost, 0, &recorders), 0);
  const std::string image = WriteChain(generator->GetTransferItem(0), 1000);
  ASSERT_GT(image.size(), static_cast<size_t>(1000 + 257) * kBlock);
  ERRMyList()->RemoveAll();

  // Fixation told each item its first sector, all in the new session.
  for (CompilationTestItem* file : compilation->Files()) EXPECT_GE(file->GetStartSector(), 1000u);
  const size_t record = 15 * kBlock;
  EXPECT_EQ(static_cast<uint8_t>(image[record]), 10);
  EXPECT_EQ(image.substr(record + 1, 10), "MSINFO.DAT");
  EXPECT_EQ(Le32(image, record + 13), info->GetStartSector());
  EXPECT_EQ(Le32(image, record + 17), 100u);
  const uint32_t rollbackSector = Le32(image, record + 32);
  ASSERT_GE(rollbackSector, 1000u);
  for (int64_t offset : {0, 4999}) {
    EXPECT_EQ(static_cast<uint8_t>(image[rollbackSector * kBlock + offset]), CompilationTestItem::DataByte(offset));
  }
  EXPECT_EQ(Le32(image, record + 36), 1000u);
  EXPECT_EQ(Le32(image, record + 48), 0x01020304u);
  EXPECT_EQ(image.substr(16 * kBlock + 1, 5), "BEA01");
  EXPECT_EQ(Le32(image, 256 * kBlock) & 0xFFFF, 2u);
  EXPECT_EQ(Le32(image, 256 * kBlock + 20), 1032u);

  // The kernel finds the session through the sectors at the start, and the information file in
  // no folder.
  const std::filesystem::path path = root / "image.udf";
  WriteFileBytes(path.string(), image);
  if (std::optional<CommandResult> listing = KernelRead(path, "udf")) {
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(listing->output, KernelRead(root / "source")->output);
  }
}

}  // namespace
