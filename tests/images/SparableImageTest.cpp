#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ImageReaders.h"
#include "support/RichFolder.h"
#include "support/TemporaryFolder.h"

// Sparable volumes read back by the readers that read them:
// - the kernel's udf driver reads every revision made here, 1.50 to 2.60, on every medium
//   (from 2.50 through the metadata partition that lies in the sparable one; 2.60 volumes ask
//   for revision 2.50 to read, which the driver supports);
// - udfinfo finds both sparing tables and the spare area;
// - udfdump lists the tree and udfclient copies files out, at every revision;
// - 7-Zip and libudfread know no sparable partition map and are not asked.
namespace {

namespace fs = std::filesystem;

// udfinfo expects the partition to begin behind the spare packets; here, as UDF allows, the
// tables and the spare area lie inside the partition, allocated in its bitmap and named as
// non-allocatable space, and udfinfo says that the partition overlaps them. Nothing else it
// says may be a complaint.
constexpr const char* kSparingInsidePartition = "udfinfo: Warning: Partition Space overlaps with other blocks";

// At 1.50 the non-allocatable space is a hidden file of the root, which the kernel lists when
// mounted with unhide; later revisions keep it in the system stream directory.
constexpr const char* kNonAllocatableSpaceFile = "./Non-Allocatable Space";
constexpr const char* kEmptyMd5 = "d41d8cd98f00b204e9800998ecf8427e";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The blocks that udfinfo reports for one kind of extent.
std::vector<std::string> ExtentsOfType(const std::string& udfinfo, const std::string& type) {
  std::vector<std::string> extents;
  const std::regex extent("start=([0-9]+), blocks=([0-9]+), type=" + type);
  for (const std::string& line : Lines(udfinfo)) {
    std::smatch match;
    if (std::regex_search(line, match, extent)) extents.push_back(match[1].str() + "+" + match[2].str());
  }
  return extents;
}

// A "name=value" line of udfinfo's report.
std::string InfoValue(const std::string& udfinfo, const std::string& name) {
  for (const std::string& line : Lines(udfinfo)) {
    if (line.starts_with(name + "=")) return line.substr(name.size() + 1);
  }
  return "";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct SparableCase {
  const char* revision;
  const char* medium;
};

std::string CaseName(const SparableCase& c) {
  std::string name = std::string("Udf") + c.revision + "_" + c.medium;
  std::erase_if(name, [](char character) { return character == '.' || character == '-'; });
  return name;
}

class SparableImage : public ::testing::TestWithParam<SparableCase> {
 protected:
  // One folder and its kernel listing serve every case.
  static void SetUpTestSuite() {
    s_folder = std::make_unique<TemporaryFolder>();
    RichFolder rich(Source(), false);
    if (std::optional<CommandResult> listing = KernelRead(Source())) s_folderListing = listing->output;
  }
  static void TearDownTestSuite() {
    s_folder.reset();
    s_folderListing.reset();
  }
  static fs::path Source() { return fs::path(s_folder->Path()) / "source"; }

  SparableImage() : m_root(m_scratch.Path()), m_image(m_root / "image.udf") {}

  TemporaryFolder m_scratch;
  fs::path m_root;
  fs::path m_image;

  static std::unique_ptr<TemporaryFolder> s_folder;
  static std::optional<std::string> s_folderListing;
};

std::unique_ptr<TemporaryFolder> SparableImage::s_folder;
std::optional<std::string> SparableImage::s_folderListing;

TEST_P(SparableImage, ReadersThatKnowSparingTablesReadTheFolderBack) {
  const SparableCase& c = GetParam();
  const CommandResult made = RunCommand("timeout 60 " + ShellQuote(UDFGEN_COMMAND) + " --quiet --partition sparable --revision " +
                                        c.revision + " --medium " + c.medium + " -o " + ShellQuote(m_image) + " " +
                                        ShellQuote(Source()));
  ASSERT_EQ(made.exitCode, 0) << made.output;

  const CommandResult info = RunUdfinfo(m_image);
  EXPECT_EQ(info.exitCode, 0) << info.output;
  std::vector<std::string> infoLines = Lines(info.output);
  std::erase(infoLines, kSparingInsidePartition);
  EXPECT_TRUE(UdfinfoAccepts({info.exitCode, Joined(infoLines)})) << info.output;
  // Both copies of the table, one block each, and one spare area of 32 packets.
  const std::vector<std::string> tables = ExtentsOfType(info.output, "STABLE");
  ASSERT_EQ(tables.size(), 2u) << info.output;
  EXPECT_NE(tables[0], tables[1]);
  for (const std::string& table : tables) EXPECT_TRUE(table.ends_with("+1")) << table;
  const std::vector<std::string> spareAreas = ExtentsOfType(info.output, "SSPACE");
  ASSERT_EQ(spareAreas.size(), 1u) << info.output;
  const int packet = std::string(c.medium) == "dvd-rw" && std::string(c.revision) >= "2.01" ? 16 : 32;
  EXPECT_TRUE(spareAreas[0].ends_with("+" + std::to_string(32 * packet))) << spareAreas[0];

  // udfdump walks the whole tree while udfclient copies a folder out byte for byte: each takes
  // a second to close the image, so they run side by side. udfclient's volumes are folders of
  // its root named after the volume set, volume, logical volume and file set.
  const std::string volume = InfoValue(info.output, "fullvsid") + ":" + InfoValue(info.output, "vid") + ":" +
                             InfoValue(info.output, "lvid") + ":" + InfoValue(info.output, "fsid");
  const fs::path copied = m_root / "byudfclient";
  const fs::path dumpFile = m_root / "udfdump.txt";
  fs::create_directories(copied);
  const CommandResult client = RunCommand(
      "timeout 60 udfdump -b 2048 -t " + ShellQuote(m_image) + " > " + ShellQuote(dumpFile) + " 2>&1 & cd " +
      ShellQuote(copied) + " && printf 'cd %s\\nmget sizes\\nquit\\n' " + ShellQuote(volume) +
      " | timeout 60 udfclient -b 2048 " + ShellQuote(m_image) + "; status=$?; wait; exit $status");
  EXPECT_EQ(client.exitCode, 0) << client.output;

  // Every file the folder has (hidden ones aside) is in udfdump's tree. It spells characters
  // beyond ASCII its own way, so only the ASCII paths are compared.
  const std::string dump = ReadText(dumpFile);
  size_t files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Source())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string path = ":Rootdir/" + fs::relative(entry.path(), Source()).string();
    if (std::ranges::all_of(path, [](char character) { return character > 0; })) {
      EXPECT_NE(dump.find(path + "\n"), std::string::npos) << path;
    }
  }
  size_t dumped = 0;
  for (const std::string& line : Lines(dump)) dumped += line.starts_with(":Rootdir/");
  EXPECT_EQ(dumped, files) << dump;
  const CommandResult diffClient = DiffFolders(Source() / "sizes", copied / "sizes");
  EXPECT_EQ(diffClient.exitCode, 0) << diffClient.output << client.output;

  if (!s_folderListing) return;
  std::optional<CommandResult> listing = KernelRead(m_image, "udf");
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->exitCode, 0) << listing->output;
  std::vector<std::string> kernelLines = Lines(listing->output);
  const auto nonAllocatable = std::ranges::partition(kernelLines, [](const std::string& line) {
    return line.find(kNonAllocatableSpaceFile) == std::string::npos;
  });
  std::vector<std::string> spaceLines(nonAllocatable.begin(), nonAllocatable.end());
  kernelLines.erase(nonAllocatable.begin(), nonAllocatable.end());
  std::ranges::sort(kernelLines);
  std::vector<std::string> expected = Lines(*s_folderListing);
  std::ranges::sort(expected);
  EXPECT_EQ(Joined(kernelLines), Joined(expected));
  if (std::string(c.revision) == "1.50") {
    std::ranges::sort(spaceLines);
    ASSERT_EQ(spaceLines.size(), 2u) << listing->output;
    EXPECT_EQ(spaceLines[0], std::string("f ") + kNonAllocatableSpaceFile + " " + kEmptyMd5);
    EXPECT_TRUE(spaceLines[1].starts_with(std::string("t ") + kNonAllocatableSpaceFile + " 0 ")) << spaceLines[1];
  } else {
    EXPECT_TRUE(spaceLines.empty()) << listing->output;
  }
}

// UDF 1.02 has no map for a sparable partition: the run names the reason and leaves no image.
TEST(SparableImageRefusal, Udf102IsRefusedWithTheReason) {
  TemporaryFolder folder;
  const fs::path source = fs::path(folder.Path()) / "source";
  fs::create_directories(source / "empty folder");
  const fs::path image = fs::path(folder.Path()) / "image.udf";
  const CommandResult made = RunCommand("timeout 60 " + ShellQuote(UDFGEN_COMMAND) +
                                        " --quiet --partition sparable --revision 1.02 --medium cd-rw -o " +
                                        ShellQuote(image) + " " + ShellQuote(source));
  EXPECT_EQ(made.exitCode, 1) << made.output;
  EXPECT_NE(made.output.find("udfgen: error: UDF creator: the \"UDF Partition Type\" Sparable needs the \"UDF "
                             "Revision\" 1.50 or later.\n"),
            std::string::npos)
      << made.output;
  EXPECT_FALSE(fs::exists(image));
}

INSTANTIATE_TEST_SUITE_P(RevisionsAndRewritableMedia, SparableImage,
                         ::testing::ValuesIn([] {
                           std::vector<SparableCase> cases;
                           for (const char* revision : {"1.50", "2.00", "2.01", "2.50", "2.60"}) {
                             for (const char* medium : {"cd-rw", "dvd-rw", "bd-re"}) cases.push_back({revision, medium});
                           }
                           return cases;
                         }()),
                         [](const ::testing::TestParamInfo<SparableCase>& info) { return CaseName(info.param); });

}  // namespace
