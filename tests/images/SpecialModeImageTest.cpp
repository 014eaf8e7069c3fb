#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "host/HostTestFolders.h"
#include "support/ImageReaders.h"
#include "support/TemporaryFolder.h"
#include "support/UdfclientReader.h"

// Every special mode that udfgen offers, at every revision, on the media the mode is meant for:
// one write-once and one rewritable (or track-laid) medium each, since those take the layout
// down different paths (read-only, write-once or overwritable access, space and metadata
// bitmaps, a partition spanning the medium). The mode None at every revision is the revision
// test of the udfgen command.
//
// Readers: all of these images have a physical partition, with the metadata partition from 2.50
// on, which every reader here reads: the kernel's driver, 7-Zip, libudfread, udfclient and
// udfinfo.
namespace {

namespace fs = std::filesystem;

constexpr time_t kFileTime = 1650000000;

void WriteFile(const fs::path& path, size_t size, unsigned seed) {
  fs::create_directories(path.parent_path());
  {
    std::ofstream out(path, std::ios::binary);
    for (size_t offset = 0; offset < size; ++offset) out.put(static_cast<char>((offset * 131 + seed) >> 3));
  }
  SetTimes(path.string(), kFileTime, kFileTime + seed);
}

// Enough folders and files that the entries fill several allocation units of the metadata,
// the last folders' entries at its end; sizes around the block size, an empty file and folder,
// a deep tree, names beyond ASCII and a file of several extents' worth of blocks.
void MakeFolder(const fs::path& root) {
  for (unsigned folder = 0; folder < 8; ++folder) {
    for (unsigned file = 0; file < 9; ++file) {
      WriteFile(root / ("folder " + std::to_string(folder)) / ("file " + std::to_string(file) + ".bin"),
                folder * 1000 + file * 300, folder * 16 + file);
    }
  }
  for (size_t size : {0, 1, 2047, 2048, 2049}) WriteFile(root / "sizes" / (std::to_string(size) + ".bin"), size, 3);
  WriteFile(root / "deep" / "a" / "b" / "c" / "d" / "e" / "leaf.txt", 5, 4);
  WriteFile(root / "naïve ünïcödé" / "ĀŁΩЖ 日本語.txt", 33, 5);
  WriteFile(root / "VIDEO.VRO", 3 * 1024 * 1024 + 7, 6);
  fs::create_directories(root / "empty folder");
}

struct ModeCase {
  const char* mode;
  const char* revision;
  const char* medium;
  // udfinfo's name of the partition's access type: which layout the case takes.
  const char* accessType;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.mode << " " << c.revision << " " << c.medium; }

class SpecialModeImage : public ::testing::TestWithParam<ModeCase> {
 protected:
  SpecialModeImage() : m_root(m_folder.Path()) {}

  fs::path Source() const { return m_root / "source"; }

  // diffOptions leave out what a reader cannot spell.
  void ExpectExtractedEqual(CommandResult (*extract)(const fs::path&, const fs::path&), const fs::path& image,
                            const char* reader, const std::string& diffOptions = "") {
    const fs::path target = m_root / reader;
    const CommandResult extracted = extract(image, target);
    EXPECT_EQ(extracted.exitCode, 0) << reader << ": " << extracted.output;
    const CommandResult diff =
        RunCommand("diff -r " + diffOptions + " " + ShellQuote(Source()) + " " + ShellQuote(target));
    EXPECT_EQ(diff.exitCode, 0) << reader << ": " << diff.output << extracted.output;
  }

  TemporaryFolder m_folder;
  fs::path m_root;
};

TEST_P(SpecialModeImage, EveryReaderReadsTheFolderBack) {
  const ModeCase& c = GetParam();
  MakeFolder(Source());
  const fs::path image = m_root / "image.udf";
  const CommandResult made =
      RunCommand("timeout 60 " + ShellQuote(UDFGEN_COMMAND) + " --quiet --dump --special-mode " + c.mode +
                 " --revision " + c.revision + " --medium " + c.medium + " " + ShellQuote(Source()) + " -o " +
                 ShellQuote(image));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  EXPECT_NE(made.output.find("UDF Special Mode: " + std::string(c.mode)), std::string::npos) << made.output;

  const CommandResult info = RunUdfinfo(image);
  EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
  EXPECT_NE(info.output.find("udfwriterev=" + std::string(c.revision)), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("accesstype=" + std::string(c.accessType)), std::string::npos) << info.output;

  // 7-Zip reports a header error for DVDVideo with a metadata partition (2.50 and 2.60), which
  // every other reader here reads back equal. 7-Zip does not read the metadata mirror, and expects
  // only zeros or anchors after the last sector it did read; DVDVideo keeps its reserve volume
  // descriptors before the partition, so the mirror lies in what 7-Zip takes for the tail. Every
  // descriptor checks out, and the mirror is where the layout puts it. Its other modes and
  // revisions are checked.
  const bool sevenZipDisagrees =
      std::string(c.mode) == "DVDVideo" && (std::string(c.revision) == "2.50" || std::string(c.revision) == "2.60");
  if (!sevenZipDisagrees) ExpectExtractedEqual(&Extract7z, image, "7z");
  ExpectExtractedEqual(&ExtractUdfread, image, "libudfread");
  // udfclient writes names beyond ASCII in a form of its own; the other readers check that folder.
  ExpectExtractedEqual(&ExtractUdfclient, image, "udfclient", "-x 'na*ve*'");
  // The kernel's listing also holds the sizes and modification times.
  if (std::optional<CommandResult> listing = KernelRead(image, "udf")) {
    const std::optional<CommandResult> expected = KernelRead(Source());
    ASSERT_TRUE(expected);
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(listing->output, expected->output);
  }
}

constexpr ModeCase kCases[] = {
    {"DVDPlusVR", "1.02", "dvd+r", "readonly"},        {"DVDPlusVR", "1.50", "dvd+r", "readonly"},
    {"DVDPlusVR", "2.00", "dvd+r", "readonly"},        {"DVDPlusVR", "2.01", "dvd+r", "readonly"},
    {"DVDPlusVR", "2.50", "dvd+r", "readonly"},        {"DVDPlusVR", "2.60", "dvd+r", "readonly"},
    {"DVDPlusVR", "1.02", "dvd+rw", "readonly"},       {"DVDPlusVR", "1.50", "dvd+rw", "readonly"},
    {"DVDPlusVR", "2.00", "dvd+rw", "readonly"},       {"DVDPlusVR", "2.01", "dvd+rw", "readonly"},
    {"DVDPlusVR", "2.50", "dvd+rw", "readonly"},       {"DVDPlusVR", "2.60", "dvd+rw", "readonly"},
    // A folder without VIDEO_TS: nothing to align, the image is an ordinary one of the mode.
    {"DVDVideo", "1.02", "file", "readonly"},          {"DVDVideo", "1.50", "file", "readonly"},
    {"DVDVideo", "2.00", "file", "readonly"},          {"DVDVideo", "2.01", "file", "readonly"},
    {"DVDVideo", "2.50", "file", "readonly"},          {"DVDVideo", "2.60", "file", "readonly"},
    {"DVDMinusVR", "1.02", "dvd-r", "writeonce"},      {"DVDMinusVR", "1.50", "dvd-r", "writeonce"},
    {"DVDMinusVR", "2.00", "dvd-r", "writeonce"},      {"DVDMinusVR", "2.01", "dvd-r", "writeonce"},
    {"DVDMinusVR", "2.50", "dvd-r", "writeonce"},      {"DVDMinusVR", "2.60", "dvd-r", "writeonce"},
    {"DVDMinusVR", "1.02", "dvd-ram", "overwritable"}, {"DVDMinusVR", "1.50", "dvd-ram", "overwritable"},
    {"DVDMinusVR", "2.00", "dvd-ram", "overwritable"}, {"DVDMinusVR", "2.01", "dvd-ram", "overwritable"},
    {"DVDMinusVR", "2.50", "dvd-ram", "overwritable"}, {"DVDMinusVR", "2.60", "dvd-ram", "overwritable"},
    {"BD_VIDEO", "1.02", "bd-r", "readonly"},          {"BD_VIDEO", "1.50", "bd-r", "readonly"},
    {"BD_VIDEO", "2.00", "bd-r", "readonly"},          {"BD_VIDEO", "2.01", "bd-r", "readonly"},
    {"BD_VIDEO", "2.50", "bd-r", "readonly"},          {"BD_VIDEO", "2.60", "bd-r", "readonly"},
    {"BD_VIDEO", "1.02", "bd-re", "rewritable"},       {"BD_VIDEO", "1.50", "bd-re", "rewritable"},
    {"BD_VIDEO", "2.00", "bd-re", "rewritable"},       {"BD_VIDEO", "2.01", "bd-re", "rewritable"},
    {"BD_VIDEO", "2.50", "bd-re", "overwritable"},     {"BD_VIDEO", "2.60", "bd-re", "overwritable"},
    // Only a BD-R has the tracks that the mode reserves.
    {"BD_VIDEO_BDR_LOW", "1.02", "bd-r", "readonly"},  {"BD_VIDEO_BDR_LOW", "1.50", "bd-r", "readonly"},
    {"BD_VIDEO_BDR_LOW", "2.00", "bd-r", "readonly"},  {"BD_VIDEO_BDR_LOW", "2.01", "bd-r", "readonly"},
    {"BD_VIDEO_BDR_LOW", "2.50", "bd-r", "readonly"},  {"BD_VIDEO_BDR_LOW", "2.60", "bd-r", "pseudo-overwritable"},
    // No HD DVD medium is offered: a pressed disc's image, and a DVD-RAM, whose partition then
    // spans the medium.
    {"HDDVDVideoVR", "1.02", "file", "readonly"},      {"HDDVDVideoVR", "1.50", "file", "readonly"},
    {"HDDVDVideoVR", "2.00", "file", "readonly"},      {"HDDVDVideoVR", "2.01", "file", "readonly"},
    {"HDDVDVideoVR", "2.50", "file", "readonly"},      {"HDDVDVideoVR", "2.60", "file", "readonly"},
    {"HDDVDVideoVR", "1.02", "dvd-ram", "readonly"},   {"HDDVDVideoVR", "1.50", "dvd-ram", "readonly"},
    {"HDDVDVideoVR", "2.00", "dvd-ram", "readonly"},   {"HDDVDVideoVR", "2.01", "dvd-ram", "readonly"},
    {"HDDVDVideoVR", "2.50", "dvd-ram", "readonly"},   {"HDDVDVideoVR", "2.60", "dvd-ram", "readonly"},
};

INSTANTIATE_TEST_SUITE_P(ModesRevisionsMedia, SpecialModeImage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                           std::string name = std::string(info.param.mode) + "_" + info.param.revision + "_" +
                                              info.param.medium;
                           std::ranges::replace_if(
                               name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                           return name;
                         });

// The names udfgen's help lists after a label, up to the end of the list: "A, B, C (default X)"
// or "A, B; not available yet: C".
std::set<std::string> HelpList(const std::string& help, const std::string& label) {
  const size_t start = help.find(label);
  if (start == std::string::npos) return {};
  const std::string rest = help.substr(start + label.size());
  std::istringstream names(rest.substr(0, rest.find_first_of(";(\n")));
  std::set<std::string> listed;
  for (std::string name; std::getline(names >> std::ws, name, ',');) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    listed.insert(name);
  }
  return listed;
}

// A mode or revision that udfgen comes to offer is one the table must take up.
TEST(SpecialModeImages, CoverEveryModeAndRevisionThatUdfgenOffers) {
  const CommandResult help = RunCommand(ShellQuote(UDFGEN_COMMAND) + " --help");
  ASSERT_EQ(help.exitCode, 0) << help.output;
  std::set<std::string> modes = HelpList(help.output, "special mode (default None): ");
  ASSERT_EQ(modes.erase("None"), 1u) << help.output;
  const std::set<std::string> revisions = HelpList(help.output, "UDF revision: ");
  ASSERT_FALSE(revisions.empty()) << help.output;
  for (const std::string& mode : modes) {
    std::set<std::string> tested;
    for (const ModeCase& c : kCases) {
      if (c.mode == mode) tested.insert(c.revision);
    }
    EXPECT_EQ(tested, revisions) << mode;
  }
  for (const ModeCase& c : kCases) EXPECT_EQ(modes.count(c.mode), 1u) << c.mode << " is no longer offered";
}

}  // namespace
