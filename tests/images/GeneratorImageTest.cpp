/*
 * Plays the part of a burning host: it prepares a generator, pulls its transfer chain into an
 * image file and lets independent readers judge the result. ImageFile places each item's bytes,
 * and the test checks the byte count against the generator's own track information before any
 * reader runs. The chain must be written completely and the file closed before its size is taken
 * or a reader opens it. The readers' output is compared with the source folder written from the
 * same compilation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ErrorListLines.h"
#include "support/ImageReaders.h"
#include "support/SmallCompilation.h"
#include "support/TemporaryFolder.h"
#include "support/TestGeneratorHost.h"
#include "udfgen/OpenGenerator.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

constexpr uint32_t kWindow = 64 * 1024;
constexpr int64_t kBlock = 2048;

// What a burning host does with the chain: start each item, read it in 64 KiB windows until a
// window comes back short, end it, and write its bytes where the item starts.
class ImageFile {
 public:
  // A failed open is not reported here; it leaves a null file, which WriteItem turns into -1.
  explicit ImageFile(const std::filesystem::path& path) : m_file(std::fopen(path.c_str(), "wb")) {}
  ~ImageFile() {
    if (m_file) std::fclose(m_file);
  }

  // The bytes the chain gave; -1 when an item failed.
  int64_t WriteChain(CTransferItem* first) {
    int64_t total = 0;
    int64_t position = 0;
    for (CTransferItem* item = first; item; item = item->GetNextItem()) {
      // A fixed start moves the position to that block, so block 1000 means byte 2048000; an item
      // without one follows directly after the previous item's bytes.
      if (item->HasFixedStart()) position = int64_t{item->GetStartAddress()} * kBlock;
      const int64_t written = WriteItem(*item, position);
      if (written < 0) return -1;
      position += written;
      // Counts only bytes delivered, not gaps that a fixed start may skip over.
      total += written;
    }
    return total;
  }

 private:
  int64_t WriteItem(CTransferItem& item, int64_t position) {
    if (!m_file || item.Start() != 0) return -1;
    std::vector<uint8_t> window(kWindow);
    int64_t written = 0;
    uint32_t count = 0;
    // One seek per item is enough, since the windows of an item are written one after the other.
    std::fseek(m_file, static_cast<long>(position), SEEK_SET);
    while (item.Read(window.data(), kWindow, &count) == 0 && count > 0) {
      std::fwrite(window.data(), 1, count, m_file);
      written += count;
      // An item of 150000 bytes comes as 65536, 65536 and 18928, and the short window ends it. One
      // of exactly 65536 bytes needs a second read, which ends the loop with a count of 0.
      if (count < kWindow) break;
    }
    item.End();
    return written;
  }

  std::FILE* m_file;
};

struct GeneratorDeleter {
  void operator()(CGenerator* generator) const { delete generator; }
};

TEST(GeneratorImage, AHostReadsAnImageThatTheReadersAccept) {
  TemporaryFolder folder;
  const std::filesystem::path root(folder.Path());
  std::unique_ptr<SmallCompilation> compilation = SmallCompilation::Standard();
  // Spans many read windows and ends 5 bytes into its last block: 1536 full blocks and one
  // partial.
  compilation->AddFile(compilation->dataFolder, L"large.bin", 3 * 1024 * 1024 + 5);
  // An empty folder has no data to carry it, so only the directory records can bring it back in
  // the comparison.
  compilation->AddFolder(compilation->root.get(), L"nothing");
  compilation->WriteTo(root / "source");

  std::unique_ptr<CGenerator, GeneratorDeleter> generator(OpenGenerator());
  ASSERT_NE(generator, nullptr);
  TestGeneratorHost host;
  host.compilation = &compilation->compilation;
  RecorderList recorders;
  ERRMyList()->RemoveAll();
  ASSERT_EQ(generator->Prepare(nullptr, &host, 0, &recorders), 0);
  EXPECT_EQ(generator->GetState(), 1);
  EXPECT_EQ(generator->GetSessionFormat(), 0);

  const std::filesystem::path image = root / "image.udf";
  int64_t bytes = 0;
  {
    // The inner scope closes the file, which flushes buffered bytes; the size check and the
    // readers below need them on disk.
    ImageFile file(image);
    bytes = file.WriteChain(generator->GetTransferItem(0));
  }
  TrackInfoRecord record;
  generator->GetTransferItem(0)->GetTrackInfo(&record);
  // Lengths[1] counts blocks, so it is scaled to bytes before it is compared with what the chain
  // gave.
  EXPECT_EQ(bytes, int64_t{record.Lengths[1]} * kBlock);
  // A gap between items would make the file longer than the sum of bytes, and an overlap would
  // make it shorter.
  EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(image)), bytes);
  // The layout and parameter dumps reach the host when the transfer ends.
  const std::vector<int32_t> lines = ErrorLines(*ERRMyList());
  EXPECT_NE(std::find(lines.begin(), lines.end(), 713), lines.end());

  const CommandResult info = RunUdfinfo(image);
  EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
  for (auto extract : {&Extract7z, &ExtractUdfread}) {
    const std::filesystem::path target = root / (extract == &Extract7z ? "by7z" : "byudfread");
    const CommandResult extracted = extract(image, target);
    ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
    const CommandResult diff = DiffFolders(root / "source", target);
    EXPECT_EQ(diff.exitCode, 0) << diff.output;
  }
  // Without a kernel listing this check is skipped; with one, the source folder is listed by the
  // same helper so that the two outputs can be compared as text.
  if (std::optional<CommandResult> listing = KernelRead(image, "udf")) {
    const std::optional<CommandResult> expected = KernelRead(root / "source");
    ASSERT_TRUE(expected);
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(listing->output, expected->output);
  }
}

}  // namespace
