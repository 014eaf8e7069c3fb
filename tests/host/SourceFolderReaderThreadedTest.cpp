#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostTestFolders.h"
#include "host/SourceFolderReader.h"
#include "platform/PathEncoding.h"

namespace {

std::string Utf8(const wchar_t* text) { return platform::PathToUtf8(text).value_or("?"); }

void DescribeTree(CFileSystemItem& item, std::vector<std::string>& lines) {
  for (CFileSystemItem* child = item.GetFirstChild(); child; child = item.GetNextChild(child)) {
    lines.push_back("item " + Utf8(child->GetName()));
    DescribeTree(*child, lines);
  }
}

// Everything a walk gives that the image or the messages depend on, in its order.
std::vector<std::string> Describe(FolderContents& contents) {
  std::vector<std::string> lines;
  DescribeTree(*contents.root, lines);
  for (CFileItem* file = contents.firstFile; file; file = file->GetNext()) lines.push_back("data " + Utf8(file->GetName()));
  for (const std::string& warning : contents.warnings) lines.push_back("warning " + warning);
  for (const std::string& error : contents.errors) lines.push_back("error " + error);
  lines.push_back("counts " + std::to_string(contents.fileCount) + " " + std::to_string(contents.folderCount) + " " +
                  std::to_string(contents.dataBytes));
  return lines;
}

// Many folders at several depths, each with files, a skipped FIFO and a skipped link among
// them, so that threads finishing folders in any order would show in the result's order.
class SourceFolderReaderThreadedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int top = 0; top < 6; ++top) {
      for (int middle = 0; middle < 5; ++middle) {
        const std::string folder = m_folder.File("source/t" + std::to_string(top) + "/m" + std::to_string(middle));
        std::filesystem::create_directories(folder + "/deep/deeper");
        for (int file = 0; file < 4; ++file) {
          WriteFileBytes(folder + "/f" + std::to_string(file), std::string(static_cast<size_t>(file * 100 + top), 'x'));
        }
        WriteFileBytes(folder + "/deep/deeper/last", "last");
        MakeFifo(folder + "/e-fifo");
        MakeLink("f0", folder + "/g-link");
      }
      WriteFileBytes(m_folder.File("source/t" + std::to_string(top) + ".txt"), "top");
    }
  }

  std::vector<std::string> Walk(unsigned threads) {
    SourceRoot root(m_folder.File("source"));
    EXPECT_TRUE(root.IsOpen());
    FolderContents contents = SourceFolderReader(root, threads).Read();
    return Describe(contents);
  }

  TemporaryFolder m_folder;
};

TEST_F(SourceFolderReaderThreadedTest, ManyThreadsGiveWhatOneThreadGives) {
  const std::vector<std::string> alone = Walk(1);
  // 156 files, 96 folders; the bytes: the 120 numbered files, 30 "last" and 6 "top".
  ASSERT_EQ(alone.back(), "counts 156 96 " + std::to_string(18300 + 30 * 4 + 6 * 3));
  for (int run = 0; run < 5; ++run) EXPECT_EQ(Walk(8), alone) << "run " << run;
}

}  // namespace
