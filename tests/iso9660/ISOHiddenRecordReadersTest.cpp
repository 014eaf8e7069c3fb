// The multisession-information file keeps its data but leaves the root's listing: folded into the
// record before it, which readers no one here wrote then read as one record. With Rock Ridge every
// record has a system-use area, where folded bytes would be parsed as entries: the record is only
// flagged hidden there, and the kernel (which shows hidden files unless mounted with "hide"),
// xorriso, bsdtar and 7-Zip all list it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "iso9660/CISOTransferItem.h"
#include "support/ImageReaders.h"
#include "support/IsoFolderCompilation.h"
#include "support/IsoImageRun.h"
#include "support/IsoReaderSpelling.h"
#include "support/TemporaryFolder.h"
#include "udfgen/CDummyProgress.h"

namespace fs = std::filesystem;

namespace {

const std::string kListing = std::string(UDFGEN_SOURCE_DIR) + "/tests/iso9660/iso_listing.py";

std::string Listing(const std::string& arguments) {
  const CommandResult result = RunCommand("/usr/bin/python3 " + ShellQuote(kListing) + " " + arguments);
  return result.exitCode == 0 ? result.output : "exit " + std::to_string(result.exitCode) + ": " + result.output;
}

struct Variant {
  const char* name;
  IsoImageOptions options;
  // The spelling xorriso, bsdtar and 7-Zip prefer, and the kernel's.
  IsoSpelling preferred, kernel;
  bool folded;
};

class ISOHiddenRecordReadersTest : public ::testing::TestWithParam<Variant> {};

TEST_P(ISOHiddenRecordReadersTest, ReadersListTheFolderWithoutTheHiddenFile) {
  const Variant& variant = GetParam();
  TemporaryFolder temporary;
  const fs::path work(temporary.Path());
  fs::create_directories(work / "tree" / "sub");
  const std::pair<const char*, size_t> files[] = {{"a.txt", 3000}, {"b.txt", 10}, {"sub/c.txt", 5000}, {"z.txt", 7}};
  for (const auto& [name, size] : files) std::ofstream(work / "tree" / name, std::ios::binary) << std::string(size, *name);
  for (auto& entry : fs::recursive_directory_iterator(work / "tree")) {
    struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
    ::utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
  IsoFolderCompilation compilation(work / "tree", variant.options);
  IsoFolderItem* hidden = nullptr;
  for (IsoFolderItem* file : compilation.Files()) {
    if (file->Utf8Name() == "b.txt") hidden = file;
  }
  compilation.msInfoFile = hidden;
  CISOTransferItem item;
  CDummyProgress progress;
  ASSERT_EQ(item.Init(&progress, &compilation, nullptr), 0);
  const fs::path image = work / "image.iso";
  ASSERT_GT(StreamImageToFile(item, image.string()), 0);
  const std::string img = ShellQuote(image);
  // The folder as a reader spells it, without the hidden file.
  auto expected = [&](IsoSpelling spelling) {
    const fs::path target = work / ("spelled_" + std::to_string(static_cast<int>(spelling)));
    if (!fs::exists(target)) {
      MaterializeSpelled(*compilation.Root(), target, spelling, false);
      if (variant.folded) fs::remove(target / SpellName(*hidden, spelling, false));
    }
    return target;
  };

  EXPECT_EQ(Listing("xorriso " + img), Listing("folder-sizes " + ShellQuote(expected(variant.preferred))));
  EXPECT_EQ(Listing("bsdtar " + img), Listing("folder-sizes " + ShellQuote(expected(variant.preferred))));
  const fs::path sevenZip = work / "7z";
  RunCommand("7z x -y -o" + ShellQuote(sevenZip) + " " + img);
  EXPECT_EQ(DiffFolders(expected(variant.preferred), sevenZip).output, "");

  std::optional<CommandResult> read = KernelRead(image, "iso9660");
  if (!read) GTEST_SKIP() << "kernel-read is not installed";
  std::optional<CommandResult> folder = KernelRead(expected(variant.kernel));
  EXPECT_EQ(read->exitCode, 0) << read->output;
  std::string listing = read->output;
  const std::string note = "ISOFS: changing to secondary root\n";
  if (size_t at = listing.find(note); at != std::string::npos) listing.erase(at, note.size());
  EXPECT_EQ(listing, folder->output);
}

INSTANTIATE_TEST_SUITE_P(Variants, ISOHiddenRecordReadersTest,
                         ::testing::Values(Variant{"Plain", {}, IsoSpelling::kIso, IsoSpelling::kIsoLower, true},
                                           Variant{"Joliet", {true, false}, IsoSpelling::kJoliet, IsoSpelling::kJoliet, true},
                                           Variant{"RockRidge", {false, true}, IsoSpelling::kRockRidge,
                                                   IsoSpelling::kRockRidge, false}),
                         [](const ::testing::TestParamInfo<Variant>& info) { return info.param.name; });

}  // namespace
