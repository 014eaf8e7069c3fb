#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "images/SampleSourceFolder.h"
#include "support/ImageReaders.h"
#include "support/TemporaryFolder.h"

// Images with a virtual partition, as udfgen makes them for write-once media: CD-R and DVD-R at
// every revision that has the partition, BD-R at 2.50. Of the readers at hand, the kernel's udf
// driver and udfclient read these volumes and udfinfo reports on them; 7-Zip and libudfread do
// not read a virtual partition at all, so they are not asked.
namespace {

namespace fs = std::filesystem;

constexpr int64_t kBlock = 2048;

struct VirtualCase {
  const char* medium;
  const char* revision;
};

std::string NameOf(const VirtualCase& c) {
  std::string name = std::string(c.medium) + "_" + c.revision;
  for (char& character : name) {
    if (character == '-' || character == '.') character = '_';
  }
  return name;
}

void PrintTo(const VirtualCase& c, std::ostream* os) { *os << NameOf(c); }

uint16_t Le16(const unsigned char* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

std::string LastBlockOf(const fs::path& image) {
  const std::string bytes = ReadFileBytes(image.string());
  if (bytes.size() < kBlock) return {};
  return bytes.substr(bytes.size() - kBlock);
}

// udfclient names each volume "<set>:<volume>:<volume set>:<file set>" at its root; the files
// are below that name.
std::string UdfclientVolumeName(const fs::path& image) {
  const CommandResult listing =
      RunCommand("printf 'ls\\nquit\\n' | timeout 30 udfclient -b 2048 " + ShellQuote(image) + " 2>&1");
  std::smatch match;
  static const std::regex kVolume(R"(^d\S*\s+\S+\s+\S+\s+\d+\s+([0-9A-F]{16}:.*)$)", std::regex::multiline);
  if (!std::regex_search(listing.output, match, kVolume)) return {};
  return match[1];
}

class UdfgenVirtualPartition : public ::testing::TestWithParam<VirtualCase> {
 protected:
  static void SetUpTestSuite() {
    s_folder = std::make_unique<TemporaryFolder>();
    MakeSampleFolder(Source());
    s_folderListing = KernelRead(Source());
  }
  static void TearDownTestSuite() {
    s_folderListing.reset();
    s_folder.reset();
  }
  static fs::path Source() { return fs::path(s_folder->Path()) / "source"; }
  fs::path Image() const { return fs::path(s_folder->Path()) / (NameOf(GetParam()) + ".udf"); }

  static std::unique_ptr<TemporaryFolder> s_folder;
  static std::optional<CommandResult> s_folderListing;
};

std::unique_ptr<TemporaryFolder> UdfgenVirtualPartition::s_folder;
std::optional<CommandResult> UdfgenVirtualPartition::s_folderListing;

TEST_P(UdfgenVirtualPartition, MakesAVolumeThatTheReadersOfVirtualPartitionsRead) {
  const VirtualCase& c = GetParam();
  const CommandResult made =
      RunCommand("timeout 60 " + ShellQuote(UDFGEN_COMMAND) + " --partition virtual --medium " + c.medium +
                 " --revision " + c.revision + " " + ShellQuote(Source()) + " -o " + ShellQuote(Image()));
  ASSERT_EQ(made.exitCode, 0) << made.output;

  // Readers find the table through its entry in the last block of the session, which for an
  // image file is the last block of the file.
  const std::uintmax_t size = fs::file_size(Image());
  ASSERT_EQ(size % kBlock, 0u);
  const int64_t lastBlock = static_cast<int64_t>(size / kBlock) - 1;
  const std::string last = LastBlockOf(Image());
  const auto* entry = reinterpret_cast<const unsigned char*>(last.data());
  const bool fromUdf200 = std::string(c.revision) != "1.50";
  EXPECT_EQ(Le16(entry), fromUdf200 ? 266 : 261) << "an (extended) file entry";
  EXPECT_EQ(entry[16 + 11], fromUdf200 ? 248 : 0) << "the table's file type";

  const CommandResult info = RunUdfinfo(Image());
  EXPECT_EQ(info.exitCode, 0) << info.output;
  EXPECT_NE(info.output.find("vatblock=" + std::to_string(lastBlock) + "\n"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("udfwriterev=" + std::string(c.revision)), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("numfiles=6\n"), std::string::npos) << info.output;
  // udfinfo warns whenever the partition holds a structure it knows behind the partition's first
  // free run. On a write-once volume the partition reaches the table's entry in the last block, so
  // the reserve sequence and the anchors of the trailer lie inside it by design; that one warning
  // is expected, any other is a fault.
  std::istringstream lines(info.output);
  for (std::string line; std::getline(lines, line);) {
    const bool warns = line.find("Warning") != std::string::npos || line.find("Error") != std::string::npos;
    if (warns) {
      EXPECT_EQ(line, "udfinfo: Warning: Partition Space overlaps with other blocks");
    }
  }

  if (std::optional<CommandResult> listing = KernelRead(Image(), "udf")) {
    ASSERT_TRUE(s_folderListing);
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(listing->output, s_folderListing->output);
  }

  // udfclient takes one name per command and cannot name the folder beyond ASCII: everything else
  // is fetched and compared.
  const std::string volume = UdfclientVolumeName(Image());
  ASSERT_FALSE(volume.empty());
  const fs::path target = fs::path(s_folder->Path()) / (NameOf(c) + "-udfclient");
  fs::create_directories(target);
  std::string script = "cd " + volume + "\\nlcd " + target.string() + "\\n";
  for (const char* name : {"readme.txt", "data", "deep", "\"empty folder\""}) {
    script += std::string("mget ") + name + "\\n";
  }
  const CommandResult fetched = RunCommand("printf '" + script + "quit\\n' | timeout 30 udfclient -b 2048 " +
                                           ShellQuote(Image()) + " 2>&1");
  EXPECT_EQ(fetched.exitCode, 0) << fetched.output;
  const CommandResult diff = RunCommand("diff -r -x 'naïve names' " + ShellQuote(Source()) + " " + ShellQuote(target));
  EXPECT_EQ(diff.exitCode, 0) << diff.output << fetched.output;
}

INSTANTIATE_TEST_SUITE_P(
    Revisions, UdfgenVirtualPartition,
    ::testing::Values(VirtualCase{"cd-r", "1.50"}, VirtualCase{"cd-r", "2.00"}, VirtualCase{"cd-r", "2.01"},
                      VirtualCase{"cd-r", "2.50"}, VirtualCase{"cd-r", "2.60"}, VirtualCase{"dvd-r", "1.50"},
                      VirtualCase{"dvd-r", "2.00"}, VirtualCase{"dvd-r", "2.01"}, VirtualCase{"dvd-r", "2.50"},
                      VirtualCase{"dvd-r", "2.60"}, VirtualCase{"bd-r", "2.50"}),
    [](const ::testing::TestParamInfo<VirtualCase>& info) { return NameOf(info.param); });

// UDF 1.02 has no virtual partition: udfgen says so and leaves no image.
TEST(UdfgenVirtualPartitionAtUdf102, IsRefusedWithAClearErrorAndNoImage) {
  TemporaryFolder folder;
  const fs::path source = fs::path(folder.Path()) / "source";
  WriteSourceFile(source / "readme.txt", "text\n", 1400000000);
  const fs::path image = fs::path(folder.Path()) / "image.udf";
  const CommandResult made = RunCommand("timeout 60 " + ShellQuote(UDFGEN_COMMAND) +
                                        " --partition virtual --medium cd-r --revision 1.02 " + ShellQuote(source) +
                                        " -o " + ShellQuote(image));
  EXPECT_NE(made.exitCode, 0);
  EXPECT_NE(made.output.find("Virtual needs UDF 1.50 or later"), std::string::npos) << made.output;
  EXPECT_FALSE(fs::exists(image));
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".udfgen-"), std::string::npos) << entry.path();
  }
}

}  // namespace
