/*
 * Builds small trees below a temporary source folder, has SourceFolderReader walk them through a
 * SourceRoot, and checks the FolderContents that come back. A test fills the folder through Make
 * first and calls Read afterwards, since the walk sees just what exists at that moment. Results
 * are checked as a tree of items, as a linked list of files, as counts, and as warnings and errors
 * searched for message parts. Skipped entries lead to warnings and unreadable ones to errors, and
 * in both cases the rest of the tree is still delivered.
 */
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>

#include <filesystem>
#include <vector>

#include "host/SourceFolderReader.h"
#include "host/HostTestFolders.h"

namespace {

// Goes through one level by asking the folder for the child after the current one, and does not
// descend. The names keep the order of the walk, so comparing the result with a vector checks the
// order as well as the set.
std::vector<std::wstring> ChildNames(CHostFolderItem& folder) {
  std::vector<std::wstring> names;
  for (CFileSystemItem* child = folder.GetFirstChild(); child; child = folder.GetNextChild(child)) {
    names.push_back(child->GetName());
  }
  return names;
}

bool Mentions(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

class SourceFolderReaderTest : public ::testing::Test {
 protected:
  // Creates the parent folders but not the last component, which the caller makes as a file, link,
  // FIFO, socket or folder. Calling it again for a path that exists changes nothing, so tests also
  // use it to get the path back for chmod.
  std::string Make(const std::string& relative) {
    const std::string path = m_folder.File("source/" + relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path;
  }
  std::string SourcePath() { return m_folder.File("source"); }

  // The root stays in the fixture after the walk because the tests build their expected messages
  // from its Path().
  FolderContents Read() {
    m_root = std::make_unique<SourceRoot>(SourcePath());
    EXPECT_TRUE(m_root->IsOpen());
    return SourceFolderReader(*m_root).Read();
  }

  // Members are destroyed in reverse order, so the root goes before the folder it was opened on.
  TemporaryFolder m_folder;
  std::unique_ptr<SourceRoot> m_root;
};

TEST_F(SourceFolderReaderTest, FilesAndFoldersInNameOrderWithTheFilesInOneDataList) {
  WriteFileBytes(Make("b.txt"), "bee");
  WriteFileBytes(Make("a/z.bin"), std::string(5000, 'z'));
  WriteFileBytes(Make("a/y.bin"), "y");
  std::filesystem::create_directories(Make("empty"));
  FolderContents contents = Read();
  ASSERT_TRUE(contents.errors.empty()) << contents.errors.front();
  EXPECT_TRUE(contents.warnings.empty());
  // The children carry bare names, while the data list below carries paths relative to the source.
  EXPECT_EQ(ChildNames(*contents.root), (std::vector<std::wstring>{L"a", L"b.txt", L"empty"}));
  EXPECT_EQ(contents.fileCount, 3u);
  EXPECT_EQ(contents.folderCount, 2u);
  // 1 byte of y.bin, 5000 of z.bin and 3 of b.txt make 5004. The two folders are "a" and "empty";
  // the source folder itself is not counted.
  EXPECT_EQ(contents.dataBytes, 5004u);

  std::vector<std::wstring> dataList;
  for (CFileItem* item = contents.firstFile; item; item = item->GetNext()) dataList.push_back(item->GetName());
  // The files of folder "a" come before b.txt because the list follows the tree in name order, not
  // the order in which the files were written above.
  EXPECT_EQ(dataList, (std::vector<std::wstring>{L"a/y.bin", L"a/z.bin", L"b.txt"}));

  CFileSystemItem* folder = contents.root->GetFirstChild();
  EXPECT_EQ(folder->GetFileItem(), nullptr);
  EXPECT_EQ(folder->GetFirstChild()->GetFileItem()->GetDataSize(), 1);
}

TEST_F(SourceFolderReaderTest, LinksFifosSocketsAndBadNamesAreSkippedWithAWarning) {
  WriteFileBytes(Make("kept.txt"), "kept");
  MakeLink("/etc/passwd", Make("out-link"));
  MakeLink("kept.txt", Make("in-link"));
  MakeLink("/", Make("sub/folder-link"));
  MakeFifo(Make("fifo"));
  MakeSocket(Make("sock"));
  // The byte 0xff occurs nowhere in valid UTF-8, so this name cannot be converted.
  WriteFileBytes(Make("bad\xff" "name"), "x");
  FolderContents contents = Read();
  ASSERT_TRUE(contents.errors.empty()) << contents.errors.front();
  EXPECT_EQ(ChildNames(*contents.root), (std::vector<std::wstring>{L"kept.txt", L"sub"}));
  // Three links, the FIFO, the socket and the bad name give one warning each. The folder "sub"
  // stays in the tree although its one entry was skipped.
  EXPECT_EQ(contents.warnings.size(), 6u);
  EXPECT_TRUE(Mentions(contents.warnings, "symbolic link " + m_root->Path() + "/out-link -> /etc/passwd"));
  EXPECT_TRUE(Mentions(contents.warnings, "in-link -> kept.txt"));
  EXPECT_TRUE(Mentions(contents.warnings, "sub/folder-link -> /"));
  EXPECT_TRUE(Mentions(contents.warnings, "fifo: a FIFO is not a regular file"));
  EXPECT_TRUE(Mentions(contents.warnings, "sock: a socket is not a regular file"));
  EXPECT_TRUE(Mentions(contents.warnings, "its name is not valid UTF-8"));
}

// Root reads every file; dropping the two capabilities that let it do so from this thread's
// effective set makes file modes count for it as they count for everyone else.
class WithoutReadOverride {
 public:
  WithoutReadOverride() {
    syscall(SYS_capget, &m_header, m_saved);
    __user_cap_data_struct dropped[2] = {m_saved[0], m_saved[1]};
    // Both capability numbers are below 32, so their bits lie in the first of the two structures
    // that version 3 uses. The permitted set stays as it was, which is what lets the destructor
    // raise the effective bits again.
    dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    syscall(SYS_capset, &m_header, dropped);
  }
  ~WithoutReadOverride() { syscall(SYS_capset, &m_header, m_saved); }

 private:
  __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct m_saved[2]{};
};

TEST_F(SourceFolderReaderTest, UnreadableFilesAndFoldersAreErrorsThatNameThem) {
  WriteFileBytes(Make("secret.txt"), "secret");
  WriteFileBytes(Make("closed/inner.txt"), "inner");
  WriteFileBytes(Make("fine.txt"), "fine");
  ASSERT_EQ(chmod(Make("secret.txt").c_str(), 0), 0);
  ASSERT_EQ(chmod(Make("closed").c_str(), 0), 0);
  FolderContents contents;
  {
    // The block ends the reduced rights right after the walk, so the chmod below runs with the
    // saved ones.
    WithoutReadOverride unprivileged;
    contents = Read();
  }
  // With mode 0 an ordinary user could not list the folder, and so could not delete what it holds
  // during cleanup.
  chmod(Make("closed").c_str(), 0755);
  // Two errors for three unwelcome paths: "closed" cannot be listed, so inner.txt is never seen
  // and gets no message of its own. The one file counted is fine.txt.
  ASSERT_EQ(contents.errors.size(), 2u);
  EXPECT_TRUE(Mentions(contents.errors, "cannot read " + m_root->Path() + "/closed: Permission denied"));
  EXPECT_TRUE(Mentions(contents.errors, "cannot read " + m_root->Path() + "/secret.txt: Permission denied"));
  EXPECT_EQ(contents.fileCount, 1u);
}

}  // namespace
