/*
 * Checks that files pinned to a block land exactly there in the finished image, and that a pin the
 * layout cannot honour makes Prepare fail with a message about it. Both tests mark items of an
 * in-memory compilation as kNewDataAtRequiredStart and hand it to the generator through a
 * TestGeneratorHost. The first then writes the transfer chain to a file, looks up data positions
 * in it and compares extracted trees with the source. The error list is shared through
 * ERRMyList(), so each test empties it before Prepare.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "support/ExpectKernelReads.h"
#include "support/ImageChainWriter.h"
#include "support/ImageReaders.h"
#include "support/UdfImageBytes.h"
#include "support/SmallCompilation.h"
#include "support/TemporaryFolder.h"
#include "support/TestGeneratorHost.h"
#include "udfgen/OpenGenerator.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

constexpr int64_t kBlock = 2048;

struct GeneratorDeleter {
  void operator()(CGenerator* generator) const { delete generator; }
};

TEST(FixedAddressImage, FixedFilesLieAtTheirBlocksAndReadBackEqual) {
  TemporaryFolder folder;
  const std::filesystem::path root(folder.Path());
  SmallCompilation compilation;
  CompilationTestItem* dataFolder = compilation.AddFolder(compilation.root.get(), L"data");
  // The fixed files lead the data list; the free files of 40 and 50 blocks fit in front of the
  // first, the one of 900 blocks fits in no gap and goes behind the second.
  struct File {
    const wchar_t* name;
    // Each size is different because FirstDataBlock is given only a size to find a file by. The
    // bytes over or under a block multiple test rounding: 20 * 2048 + 7 bytes take 21 blocks, so
    // first.bin covers 1000 to 1020 and leaves 79 free blocks before 1100.
    int64_t size;
    // -1 leaves the generator free to place the file.
    int32_t fixedBlock;
  } files[] = {
      {L"first.bin", 20 * kBlock + 7, 1000}, {L"second.bin", 3 * kBlock, 1100},
      {L"forty.bin", 40 * kBlock - 1, -1},   {L"fifty.bin", 50 * kBlock - 2, -1},
      {L"large.bin", 900 * kBlock - 3, -1},  {L"small.txt", 11, -1},
  };
  for (const File& file : files) {
    CompilationTestItem* item = compilation.AddFile(dataFolder, file.name, file.size);
    if (file.fixedBlock >= 0) {
      item->dataState = CFileItem::kNewDataAtRequiredStart;
      item->fixedStartBlock = file.fixedBlock;
    }
  }
  compilation.WriteTo(root / "source");

  TestGeneratorHost host;
  host.compilation = &compilation.compilation;
  RecorderList recorders;
  // Declared after the host and the recorders, so it is destroyed before them.
  std::unique_ptr<CGenerator, GeneratorDeleter> generator(OpenGenerator());
  ERRMyList()->RemoveAll();
  ASSERT_EQ(generator->Prepare(nullptr, &host, 0, &recorders), 0);
  const std::filesystem::path image = root / "image.udf";
  ASSERT_GT(WriteImageChain(generator->GetTransferItem(0), image), 0);

  const ImageBytes bytes(image);
  EXPECT_EQ(bytes.FirstDataBlock(files[0].size), 1000);
  EXPECT_EQ(bytes.FirstDataBlock(files[1].size), 1100);
  // Both gap fillers lie in front of the first fixed file, the third free file behind the last.
  EXPECT_LT(bytes.FirstDataBlock(files[2].size), 1000);
  EXPECT_LT(bytes.FirstDataBlock(files[3].size), 1000);
  EXPECT_GT(bytes.FirstDataBlock(files[4].size), 1100);

  const CommandResult extracted = Extract7z(image, root / "by7z");
  ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
  const CommandResult diff = DiffFolders(root / "source", root / "by7z");
  EXPECT_EQ(diff.exitCode, 0) << diff.output;
  ExpectKernelReads(image, root / "source", "");
}

TEST(FixedAddressImage, ABlockBeforeTheDataStartFailsThePrepare) {
  SmallCompilation compilation;
  CompilationTestItem* item = compilation.AddFile(compilation.root.get(), L"early.bin", 100);
  item->dataState = CFileItem::kNewDataAtRequiredStart;
  item->fixedStartBlock = 5;
  TestGeneratorHost host;
  host.compilation = &compilation.compilation;
  RecorderList recorders;
  std::unique_ptr<CGenerator, GeneratorDeleter> generator(OpenGenerator());
  ERRMyList()->RemoveAll();
  EXPECT_NE(generator->Prepare(nullptr, &host, 0, &recorders), 0);
  bool named = false;
  // Entries are counted from 1 up to and including GetCount(), but the description lines inside an
  // entry from 0.
  for (uint32_t index = 1; index <= ERRMyList()->GetCount(); ++index) {
    CErrorClone entry;
    ERRMyList()->GetAt(entry, index);
    for (uint32_t line = 0; line < entry.GetDescriptionLineCount(); ++line) {
      wchar_t text[512] = {};
      entry.GetDescriptionLine(line, 1, text, 512);
      // The name and the block must appear together in one line; once found, the result stays true
      // for the remaining lines.
      named = named || std::wstring(text).find(L"\"early.bin\" must begin at block 5") !=
                           std::wstring::npos;
    }
  }
  EXPECT_TRUE(named);
}

}  // namespace
