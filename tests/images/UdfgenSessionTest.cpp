#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/EarlierSession.h"
#include "host/HostTestFolders.h"
#include "support/ImageReaders.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSector = 2048;

CommandResult Udfgen(const std::string& arguments) {
  return RunCommand("timeout 60 " + ShellQuote(UDFGEN_COMMAND) + " -q " + arguments);
}

std::string Pattern(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t index = 0; index < size; ++index) bytes[index] = static_cast<char>((index * 131 + seed) >> 3 ^ index >> 11);
  return bytes;
}

void Put(const fs::path& path, const std::string& bytes, time_t modified) {
  fs::create_directories(path.parent_path());
  WriteFileBytes(path.string(), bytes);
  SetTimes(path.string(), modified, modified);
}

const RecordedNode* Find(const RecordedNode& folder, const std::vector<std::wstring>& path) {
  const RecordedNode* node = &folder;
  for (const std::wstring& name : path) {
    const RecordedNode* next = nullptr;
    for (const RecordedNode& child : node->children) {
      if (child.name == name) next = &child;
    }
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

size_t Occurrences(const std::string& haystack, const std::string& needle) {
  size_t count = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++count;
  return count;
}

class UdfgenSession : public ::testing::Test {
 protected:
  UdfgenSession() : m_root(m_folder.Path()) {}

  fs::path First() const { return m_root / "first"; }
  fs::path Second() const { return m_root / "second"; }
  fs::path Both() const { return m_root / "both"; }
  fs::path Image() const { return m_root / "image.udf"; }

  // Session 1's folder; session 2 adds a folder and a file to an earlier folder, replaces one
  // file and keeps the rest. "both" is what session 2 must show.
  void MakeFolders() {
    for (const fs::path& folder : {First(), Both()}) {
      Put(folder / "readme.txt", "first session\n", 1400000000);
      Put(folder / "data" / "kept.bin", Pattern(300000, 1), 1500000000);
      Put(folder / "data" / "empty", "", 1300000000);
      Put(folder / "deep" / "a" / "leaf.txt", "leaf\n", 1550000000);
    }
    for (const fs::path& folder : {Second(), Both()}) {
      Put(folder / "readme.txt", "second session, new bytes\n", 1600000000);
      Put(folder / "added" / "new.bin", Pattern(5000, 7), 1610000000);
      Put(folder / "data" / "more.txt", "more\n", 1620000000);
    }
  }

  TemporaryFolder m_folder;
  fs::path m_root;
};

// The kernel reads each session where it begins: the second shows both folders with the
// replaced file's new bytes, the first is as it was. The kept file's data is not written again.
TEST_F(UdfgenSession, AddsASessionThatRefersToTheKeptFiles) {
  MakeFolders();
  const CommandResult first = Udfgen(ShellQuote(First()) + " -o " + ShellQuote(Image()));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const uint64_t secondStart = fs::file_size(Image()) / kSector;
  const EarlierSession before = ReadEarlierSession(Image().string());
  ASSERT_EQ(before.problem, "");

  const CommandResult second = RunCommand("timeout 60 " + ShellQuote(UDFGEN_COMMAND) + " --add-session " +
                                          ShellQuote(Second()) + " -o " + ShellQuote(Image()));
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_NE(second.output.find("added a session to " + Image().string() + " at sector " +
                               std::to_string(secondStart) + ": 3 new files, 3 kept"),
            std::string::npos)
      << second.output;
  ASSERT_GT(fs::file_size(Image()) / kSector, secondStart);

  if (std::optional<CommandResult> listing = KernelRead(Image(), "udf", "session=" + std::to_string(secondStart))) {
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(listing->output, KernelRead(Both())->output);
    const std::optional<CommandResult> firstListing = KernelRead(Image(), "udf");
    EXPECT_EQ(firstListing->output, KernelRead(First())->output);
  }

  // udfinfo, told where the session starts, reads it. The one partition must reach from the
  // first session's data to the second's, so it holds the second session's volume structure,
  // which udfinfo notes; it warns of nothing else.
  const CommandResult info =
      RunCommand("udfinfo --startblock=" + std::to_string(secondStart) + " " + ShellQuote(Image()) + " 2>&1");
  EXPECT_EQ(info.exitCode, 0) << info.output;
  const std::string overlap = "udfinfo: Warning: Partition Space overlaps with other blocks\n";
  std::string warnings = info.output;
  if (const size_t at = warnings.find(overlap); at != std::string::npos) warnings.erase(at, overlap.size());
  EXPECT_EQ(warnings.find("Warning"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("numfiles=6"), std::string::npos) << info.output;
  // The disc keeps the first session's name.
  EXPECT_NE(info.output.find("label=first\n"), std::string::npos) << info.output;

  const EarlierSession after = ReadEarlierSession(Image().string());
  ASSERT_EQ(after.problem, "");
  EXPECT_EQ(after.partitionStart, before.partitionStart);
  const RecordedNode* keptBefore = Find(before.root, {L"data", L"kept.bin"});
  const RecordedNode* keptAfter = Find(after.root, {L"data", L"kept.bin"});
  ASSERT_TRUE(keptBefore && keptAfter);
  // The second session names the entry and the data the first recorded.
  EXPECT_EQ(keptAfter->entrySector, keptBefore->entrySector);
  EXPECT_EQ(keptAfter->extents, keptBefore->extents);
  ASSERT_FALSE(keptAfter->extents.empty());
  EXPECT_LT(keptAfter->extents.back().first, secondStart);
  const RecordedNode* replaced = Find(after.root, {L"readme.txt"});
  ASSERT_TRUE(replaced);
  ASSERT_FALSE(replaced->extents.empty());
  EXPECT_GE(replaced->extents.front().first, secondStart);
  const std::string image = ReadFileBytes(Image().string());
  EXPECT_EQ(Occurrences(image, Pattern(300000, 1).substr(0, 8192)), 1u);
}

// What cannot be continued is refused before anything is written, and the image stays as it was.
TEST_F(UdfgenSession, RefusesImagesItCannotContinue) {
  MakeFolders();
  ASSERT_EQ(Udfgen(ShellQuote(First()) + " -o " + ShellQuote(Image())).exitCode, 0);
  const std::string original = ReadFileBytes(Image().string());
  const fs::path other = m_root / "other.img";
  WriteFileBytes(other.string(), std::string(600 * kSector, 'x'));
  // A session cut short leaves no anchor at the end; the first session's must not be taken then.
  const fs::path cut = m_root / "cut.img";
  WriteFileBytes(cut.string(), original + std::string(300 * kSector, '\0'));
  struct Case {
    const char* name;
    std::string arguments;
    std::string says;
  };
  for (const Case& c : {Case{"another revision", "--revision 1.50 -o " + ShellQuote(Image()), "--revision 2.01"},
                        Case{"no image of this program", "-o " + ShellQuote(other), "does not end with the anchor"},
                        Case{"a session cut short", "-o " + ShellQuote(cut), "cut short"},
                        Case{"no image at all", "-o " + ShellQuote(m_root / "missing.img"), "cannot read"}}) {
    SCOPED_TRACE(c.name);
    const CommandResult refused = Udfgen("--add-session " + ShellQuote(Second()) + " " + c.arguments);
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find(c.says), std::string::npos) << refused.output;
  }
  EXPECT_EQ(ReadFileBytes(Image().string()), original);
  EXPECT_FALSE(fs::exists(m_root / "missing.img"));
}

}  // namespace
