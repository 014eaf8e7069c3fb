#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Ferrow/CStrollingString.h"
#include "host/HostTestFolders.h"
#include "host/SourceFolderReader.h"
#include "iso9660/IRockRidgeAttributes.h"
#include "portable/PFile.h"

namespace {

class CHostItemTest : public ::testing::Test {
 protected:
  CHostItemTest() { std::filesystem::create_directories(m_folder.File("source")); }

  // The path of an entry of the source folder, with the folders above it made.
  std::string Source(const std::string& relative) {
    const std::string path = m_folder.File("source/" + relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path;
  }

  void Read() {
    m_root = std::make_unique<SourceRoot>(m_folder.File("source"));
    m_contents = SourceFolderReader(*m_root).Read();
    ASSERT_TRUE(m_contents.errors.empty());
  }
  CHostFileItem& FirstFile() { return *m_contents.firstFile; }

  // The item's data as the generator reads it; "<error N>" when a read fails.
  static std::string ReadData(CFileItem& item) {
    std::unique_ptr<PFile> file(item.OpenData());
    std::array<char, 4096> buffer{};
    uint32_t got = 0;
    if (uint32_t error = file->Read(buffer.data(), buffer.size(), &got)) return "<error " + std::to_string(error) + ">";
    return std::string(buffer.data(), got);
  }

  TemporaryFolder m_folder;
  std::unique_ptr<SourceRoot> m_root;
  FolderContents m_contents;
};

TEST_F(CHostItemTest, NamesInBothNameSpaces) {
  WriteFileBytes(Source("sub/naïve 𝄞.txt"), "x");
  Read();
  CFileSystemItem& file = FirstFile();
  EXPECT_STREQ(file.GetName(), L"sub/naïve 𝄞.txt");

  CFileSystemNameBuffer* wide = file.GetNameBuffer(1);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->GetEncoding(), 1u);
  const std::vector<unsigned char> expected{0, 'n', 0, 'a', 0, 0xEF, 0, 'v', 0, 'e', 0, ' ',
                                            0xD8, 0x34, 0xDD, 0x1E, 0, '.', 0, 't', 0, 'x', 0, 't'};
  EXPECT_EQ(std::vector<unsigned char>(wide->GetData(), wide->GetData() + wide->GetLength()), expected);
  EXPECT_EQ(wide->IsBigEndianUnicode(), 1);

  CFileSystemNameBuffer* narrow = file.GetNameBuffer(0);
  EXPECT_EQ(narrow->GetEncoding(), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(narrow->GetData()), narrow->GetLength()), "NA_VE__.TXT");
  EXPECT_EQ(file.GetNameBuffer(2), nullptr);
  file.ReleaseNameBuffer(0);
  file.ReleaseNameBuffer(1);

  CFileSystemNameBuffer* folderName = m_contents.root->GetFirstChild()->GetNameBuffer(0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(folderName->GetData()), folderName->GetLength()), "SUB");
}

TEST_F(CHostItemTest, ANameStaysLentUntilEveryBorrowerGaveItBack) {
  WriteFileBytes(Source("name.txt"), "x");
  Read();
  CFileSystemItem& file = FirstFile();
  CFileSystemNameBuffer* first = file.GetNameBuffer(1);
  CFileSystemNameBuffer* second = file.GetNameBuffer(1);
  EXPECT_EQ(first, second);
  file.ReleaseNameBuffer(1);
  EXPECT_EQ(first->GetLength(), 16u);  // still lent to the second borrower
  file.ReleaseNameBuffer(1);
  file.ReleaseNameBuffer(1);  // one release too many changes nothing
  EXPECT_EQ(file.GetNameBuffer(1)->GetLength(), 16u);
}

// Names given back are kept for the next item asked for, which must still get its own names: a
// folder and a file of the same entry name differ in the 8-bit form, and other names differ in both.
TEST_F(CHostItemTest, EveryItemLendsItsOwnNamesWhateverWasLentBefore) {
  WriteFileBytes(Source("x.y/x.y"), "x");
  WriteFileBytes(Source("x.y/other"), "x");
  Read();
  CFileSystemItem& folder = *m_contents.root->GetFirstChild();
  const auto lent = [](CFileSystemItem& item, uint32_t selector) {
    const CFileSystemNameBuffer* name = item.GetNameBuffer(selector);
    std::string bytes(reinterpret_cast<const char*>(name->GetData()), name->GetLength());
    item.ReleaseNameBuffer(selector);
    return bytes;
  };
  CFileSystemItem* other = folder.GetFirstChild();
  CFileSystemItem* file = folder.GetNextChild(other);
  ASSERT_STREQ(file->GetName(), L"x.y/x.y");
  ASSERT_STREQ(other->GetName(), L"x.y/other");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(lent(folder, 0), "X_Y");
    EXPECT_EQ(lent(*file, 0), "X.Y");
    EXPECT_EQ(lent(*file, 0), "X.Y");
    EXPECT_EQ(lent(folder, 1), std::string("\0x\0.\0y", 6));
    EXPECT_EQ(lent(*file, 1), std::string("\0x\0.\0y", 6));
    EXPECT_EQ(lent(*other, 1), std::string("\0o\0t\0h\0e\0r", 10));
    EXPECT_EQ(lent(*other, 0), "OTHER");
  }
}

TEST_F(CHostItemTest, TimesComeFromTheEntry) {
  WriteFileBytes(Source("timed"), "x");
  SetTimes(Source("timed"), 1000000000, 1200000000);
  Read();
  CFileSystemItem& file = FirstFile();
  EXPECT_EQ(file.GetTime().GetTime(), 1200000000);
  EXPECT_EQ(file.GetTime11().GetTime(), 1200000000);
  EXPECT_EQ(file.GetTime15().GetTime(), 1200000000);
  EXPECT_EQ(file.GetTime10().GetTime(), 1000000000);
  EXPECT_EQ(file.GetTime14().GetTime(), 1000000000);
  EXPECT_GE(file.GetTime13().GetTime(), std::time(nullptr) - 60);
  // In UTC: the ISO 9660 records that take it say offset 0.
  std::tm broken{};
  file.GetTimeStruct(&broken);
  EXPECT_EQ(timegm(&broken), 1200000000);
}

// Rock Ridge gets the entry's mode and owners only when they are kept; by default every entry
// belongs to 0/0 and loses its setuid and setgid bits, never its other bits.
TEST_F(CHostItemTest, RockRidgeAttributesKeepOwnershipOnlyWhenAsked) {
  WriteFileBytes(Source("sub/tool"), "x");
  ASSERT_EQ(::chmod(Source("sub/tool").c_str(), 07755), 0);
  SetTimes(Source("sub/tool"), 1000000000, 1200000000);
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "dropped");
    Read();
    m_root->SetKeepsOwnership(keep);
    auto* attributes = dynamic_cast<IRockRidgeAttributes*>(FirstFile().GetExtension(IRockRidgeAttributes::kExtensionType));
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(attributes->GetMode(), S_IFREG | (keep ? 07755u : 01755u));
    EXPECT_EQ(attributes->GetUserId(), keep ? ::getuid() : 0u);
    EXPECT_EQ(attributes->GetGroupId(), keep ? ::getgid() : 0u);
    EXPECT_STREQ(attributes->GetNameText(), L"tool");
    EXPECT_EQ(attributes->GetStampFlags(), 0x0E);
    ISOCalendarTime modified{};
    ASSERT_EQ(attributes->GetStamp(1, &modified), 1);
    // 2008-01-10 21:20:00 UTC.
    EXPECT_EQ(std::vector<int>({modified.year, modified.month, modified.day, modified.hour, modified.minute}),
              std::vector<int>({108, 0, 10, 21, 20}));
    EXPECT_EQ(attributes->GetStamp(0, &modified), 0) << "no creation time";
  }
}

TEST_F(CHostItemTest, DataPathAndSize) {
  WriteFileBytes(Source("sub/data.bin"), "some data");
  Read();
  CFileItem& file = FirstFile();
  EXPECT_EQ(file.GetDataSize(), 9);
  EXPECT_EQ(file.GetSize(), 9);
  EXPECT_EQ(ReadData(file), "some data");
  CStrollingString path;
  file.GetPath(&path, 0);
  EXPECT_EQ(path.GetText(), m_root->WidePath() + L"/sub/data.bin");
  std::unique_ptr<PFile> data(file.OpenData());
  uint64_t size = 0;
  EXPECT_EQ(data->GetSize(&size), 0u);
  EXPECT_EQ(size, 9u);
  EXPECT_EQ(data->Seek(kSeekBegin, 5), 0u);
  uint32_t got = 0;
  char tail[8] = {};
  EXPECT_EQ(data->Read(tail, sizeof tail, &got), 0u);
  EXPECT_EQ(std::string(tail, got), "data");
}

// What the walk found may be swapped before the transfer reads it; the read must then fail
// with the reason rather than follow a link out of the folder or wait on a FIFO.
TEST_F(CHostItemTest, AFileSwappedAfterTheWalkIsNotFollowed) {
  WriteFileBytes(m_folder.File("outside.txt"), "outside");
  for (const char* name : {"a-fifo", "b-link", "c-folder/file.txt", "d-gone"}) WriteFileBytes(Source(name), "inside");
  Read();
  std::filesystem::remove(Source("a-fifo"));
  MakeFifo(Source("a-fifo"));
  std::filesystem::remove(Source("b-link"));
  MakeLink(m_folder.File("outside.txt"), Source("b-link"));
  std::filesystem::remove_all(Source("c-folder"));
  std::filesystem::create_directories(m_folder.File("elsewhere"));
  WriteFileBytes(m_folder.File("elsewhere/file.txt"), "outside");
  MakeLink(m_folder.File("elsewhere"), Source("c-folder"));
  std::filesystem::remove(Source("d-gone"));

  std::vector<std::string> reads;
  for (CFileItem* item = m_contents.firstFile; item; item = item->GetNext()) reads.push_back(ReadData(*item));
  // 87 invalid parameter, 1921 cannot be reached through a link, 2 file not found: whatever the
  // table makes of the errno, it is an error and never the outside file's bytes.
  ASSERT_EQ(reads.size(), 4u);
  for (const std::string& read : reads) EXPECT_EQ(read.rfind("<error ", 0), 0u) << read;
}

TEST_F(CHostItemTest, FoldersListTheirChildrenAndHaveNoData) {
  for (const char* name : {"x/1", "x/2", "x/3"}) WriteFileBytes(Source(name), "");
  Read();
  CFileSystemItem* folder = m_contents.root->GetFirstChild();
  EXPECT_EQ(folder->GetFileItem(), nullptr);
  int children = 0;
  for (CFileSystemItem* child = folder->GetFirstChild(); child; child = folder->GetNextChild(child)) ++children;
  EXPECT_EQ(children, 3);
  EXPECT_EQ(folder->GetNextChild(nullptr), nullptr);
  EXPECT_EQ(folder->IsKindOf(5), 1);
  EXPECT_EQ(m_contents.root->GetFileItem(), nullptr);
}

}  // namespace
