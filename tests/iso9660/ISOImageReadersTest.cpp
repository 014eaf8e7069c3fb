#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "iso9660/CISOTransferItem.h"
#include "support/ImageReaders.h"
#include "support/IsoFolderCompilation.h"
#include "support/IsoImageRun.h"
#include "support/IsoReaderSpelling.h"
#include "support/TemporaryFolder.h"
#include "udfgen/CDummyProgress.h"
#include "vexaerr/ReferenceEdc.h"

namespace fs = std::filesystem;

namespace {

const std::string kListing = std::string(UDFGEN_SOURCE_DIR) + "/tests/iso9660/iso_listing.py";

void WriteFile(const fs::path& path, size_t size) {
  std::ofstream out(path, std::ios::binary);
  for (size_t offset = 0; offset < size; ++offset) out.put(static_cast<char>(offset * 7 + offset / 509 + 1));
}

void Touch(const fs::path& path) {
  struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Names in many scripts (each with an ASCII prefix of its own, so that their ISO 9660 names stay
// apart), the longest Joliet (64 characters) and Rock Ridge (255 bytes) names, a tree 10 levels
// deep, path tables over several sectors and the file sizes around one sector.
void MakeFixture(const fs::path& root) {
  fs::create_directories(root / "scripts");
  for (size_t size : {0, 1, 2047, 2048, 2049}) WriteFile(root / ("size_" + std::to_string(size) + ".bin"), size);
  for (const char* name : {"greek_Ελληνικά.txt", "russian_русский.txt", "japanese_日本語のファイル.txt",
                           "hebrew_עברית.txt", "arabic_العربية.txt", "hindi_हिन्दी.txt", "korean_한국어.txt",
                           "emoji_😀.txt", "Mixed Case Name.TXT", "latin_çàéü.txt"}) {
    WriteFile(root / "scripts" / name, 100);
  }
  fs::create_directories(root / "long");
  WriteFile(root / "long" / (std::string(60, 'j') + ".txt"), 10);
  WriteFile(root / "long" / (std::string(251, 'r') + ".txt"), 11);
  // Enough long Rock Ridge names that their continuation areas fill more than one block.
  for (int index = 0; index < 14; ++index) {
    WriteFile(root / "long" / (std::string(200 + index * 3, static_cast<char>('a' + index)) + ".dat"), 5);
  }
  // Enough directories with long names that the path tables run over three sectors.
  for (int index = 0; index < 160; ++index) {
    fs::create_directories(root / "many" / ("directory_with_a_long_name_" + std::to_string(1000 + index)));
  }
  fs::path deep = root;
  for (int level = 1; level <= 10; ++level) {
    deep /= "level" + std::to_string(level);
    fs::create_directories(deep);
    WriteFile(deep / "file.txt", static_cast<size_t>(level));
  }
  for (auto& entry : fs::recursive_directory_iterator(root)) Touch(entry.path());
}

std::string RunChecked(const std::string& command) {
  CommandResult result = RunCommand(command);
  return result.exitCode == 0 ? result.output : "exit " + std::to_string(result.exitCode) + ": " + result.output;
}

std::string Listing(const std::string& arguments) { return RunChecked("/usr/bin/python3 " + ShellQuote(kListing) + " " + arguments); }

// The 2048 user bytes of every 2336-byte Mode 2 Form 1 body, so that readers of plain images
// read the XA image too.
void ExtractUserData(const fs::path& bodies, const fs::path& image) {
  std::ifstream in(bodies, std::ios::binary);
  std::ofstream out(image, std::ios::binary);
  std::vector<char> body(2336);
  while (in.read(body.data(), 2336)) out.write(body.data() + 8, 2048);
}

// The driver says so when it reads the Joliet tree; it is a note, not a complaint.
std::string WithoutSecondaryRootNote(std::string output) {
  const std::string note = "ISOFS: changing to secondary root\n";
  if (size_t at = output.find(note); at != std::string::npos) output.erase(at, note.size());
  return output;
}

struct Variant {
  const char* name;
  IsoImageOptions options;
};

class ISOImageReadersTest : public ::testing::TestWithParam<Variant> {};

// Every reader lists the image as the folder, under the names it spells. All of them read the
// tree 10 levels deep, beyond the 8 levels plain ISO 9660 allows: the kernel, pycdlib, isoinfo,
// xorriso, bsdtar and 7-Zip list and extract level10/file.txt with no complaint.
TEST_P(ISOImageReadersTest, EveryReaderListsTheFolder) {
  const Variant& variant = GetParam();
  const IsoImageOptions& options = variant.options;
  TemporaryFolder temporary;
  const fs::path work(temporary.Path());
  MakeFixture(work / "tree");
  IsoFolderCompilation compilation(work / "tree", options);
  CISOTransferItem item;
  CDummyProgress progress;
  ASSERT_EQ(item.Init(&progress, &compilation, nullptr), 0);
  const fs::path stream = work / "stream.bin";
  ASSERT_GT(StreamImageToFile(item, stream.string()), 0);
  fs::path image = stream;
  if (options.xa) {
    image = work / "user.iso";
    ExtractUserData(stream, image);
  }
  const std::string img = ShellQuote(image);
  auto spelled = [&](IsoSpelling spelling, bool version) {
    const fs::path target = work / ("spelled_" + std::to_string(static_cast<int>(spelling)) + (version ? "v" : ""));
    if (!fs::exists(target)) MaterializeSpelled(*compilation.Root(), target, spelling, version, options.xa);
    return target;
  };
  auto expected = [&](IsoSpelling spelling, bool version, bool md5) {
    return Listing(std::string(md5 ? "folder " : "folder-sizes ") + ShellQuote(spelled(spelling, version)));
  };
  const IsoSpelling preferred = options.rockRidge ? IsoSpelling::kRockRidge
                                : options.joliet  ? IsoSpelling::kJoliet
                                                  : IsoSpelling::kIso;

  EXPECT_EQ(Listing("pycdlib " + img + " iso"), expected(IsoSpelling::kIso, true, true));
  if (options.joliet) {
    EXPECT_EQ(Listing("pycdlib " + img + " joliet"), expected(IsoSpelling::kJoliet, true, true));
  }
  if (options.rockRidge) {
    EXPECT_EQ(Listing("pycdlib " + img + " rr"), expected(IsoSpelling::kRockRidge, false, true));
  }

  EXPECT_EQ(Listing("isoinfo " + img + " -l"), expected(IsoSpelling::kIso, true, false));
  if (options.joliet) {
    EXPECT_EQ(Listing("isoinfo " + img + " -J"), expected(IsoSpelling::kJolietIsoinfo, true, false));
  }
  if (options.rockRidge) {
    EXPECT_EQ(Listing("isoinfo " + img + " -R"), expected(IsoSpelling::kRockRidge, false, false));
  }

  // xorriso and bsdtar take Rock Ridge names first, then Joliet names, then the ISO 9660 names
  // without their version.
  EXPECT_EQ(Listing("xorriso " + img), expected(preferred, false, false));
  // bsdtar stops on Rock Ridge entries behind CD-ROM XA entries ("Tried to parse Rockridge
  // extensions, but none found") although the kernel, pycdlib, isoinfo, xorriso and 7-Zip read
  // them; it reads XA images without Rock Ridge.
  if (!(options.xa && options.rockRidge)) {
    EXPECT_EQ(Listing("bsdtar " + img), expected(preferred, false, false));
  }
  const fs::path osirrox = work / "osirrox";
  RunChecked("xorriso -osirrox on -indev " + img + " -extract / " + ShellQuote(osirrox));
  EXPECT_EQ(DiffFolders(spelled(preferred, false), osirrox).output, "");
  // 7-Zip prefers the names the same way, but for Rock Ridge names in continuation areas.
  const fs::path sevenZip = work / "7z";
  RunChecked("7z x -y -o" + ShellQuote(sevenZip) + " " + img);
  const IsoSpelling sevenZipSpelling = !options.rockRidge ? preferred
                                       : options.joliet   ? IsoSpelling::kRockRidgeOrJoliet
                                                          : IsoSpelling::kRockRidgeOrIso;
  EXPECT_EQ(DiffFolders(spelled(sevenZipSpelling, false), sevenZip).output, "");

  // The kernel: Rock Ridge first, then Joliet, then lower-case ISO 9660 names.
  const IsoSpelling plainKernel = options.joliet ? IsoSpelling::kJoliet : IsoSpelling::kIsoLower;
  struct KernelCase {
    const char* options;
    IsoSpelling spelling;
  } kernelCases[] = {{"", options.rockRidge ? IsoSpelling::kRockRidgeKernel : plainKernel},
                     {"norock", plainKernel},
                     {"nojoliet", options.rockRidge ? IsoSpelling::kRockRidgeKernel : IsoSpelling::kIsoLower}};
  for (const KernelCase& kernelCase : kernelCases) {
    std::optional<CommandResult> read = KernelRead(image, "iso9660", kernelCase.options);
    if (!read) GTEST_SKIP() << "kernel-read is not installed";
    std::optional<CommandResult> folder = KernelRead(spelled(kernelCase.spelling, false));
    EXPECT_EQ(read->exitCode, 0) << kernelCase.options << read->output;
    EXPECT_EQ(WithoutSecondaryRootNote(read->output), folder->output) << kernelCase.options;
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, ISOImageReadersTest,
                         ::testing::Values(Variant{"Plain", {}}, Variant{"Joliet", {true, false}},
                                           Variant{"RockRidge", {false, true}}, Variant{"JolietAndRockRidge", {true, true}},
                                           Variant{"XA", {true, true, true}},
                                           Variant{"JolietXA", {true, false, true}}),
                         [](const ::testing::TestParamInfo<Variant>& info) { return info.param.name; });

}  // namespace
