#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/PathEncoding.h"
#include "portable/CPortableFile.h"
#include "portable/CPortableInvalidFile.h"
#include "portable/CWindowsDirEntry.h"
#include "portable/DirectorySearch.h"
#include "support/TemporaryFolder.h"

namespace {

std::set<std::wstring> Names(CDirEntry* search) {
  std::set<std::wstring> names;
  for (; search && search->IsValid(); search->MoveNext()) {
    names.insert(search->GetStatus().name.GetString());
  }
  return names;
}

class CWindowsDirEntryTest : public ::testing::Test {
 protected:
  CWindowsDirEntryTest() {
    WriteFileBytes(m_folder.File("README.TXT"), "12345");
    WriteFileBytes(m_folder.File("Mixed.Txt"), "");
    WriteFileBytes(m_folder.File("q?mark"), "");
    mkdir(m_folder.File("SUB").c_str(), 0700);
    m_wide = *platform::PathFromUtf8(m_folder.Path());
  }

  TemporaryFolder m_folder;
  std::wstring m_wide;
};

TEST_F(CWindowsDirEntryTest, PatternsAndAttributesSelectEntries) {
  struct Case {
    const wchar_t* pattern;
    uint32_t required;
    uint32_t excluded;
    std::set<std::wstring> names;
  } cases[] = {
      {nullptr, 0, 0, {L"README.TXT", L"Mixed.Txt", L"q?mark", L"SUB"}},
      {L"*.T?T", 0, 0, {L"README.TXT"}},
      {L"*xt", 0, 0, {L"Mixed.Txt"}},
      {L"q?mark", 0, 0, {L"q?mark"}},
      {L"*", 0x10, 0, {L"SUB"}},
      {L"*", 0, 0x10, {L"README.TXT", L"Mixed.Txt", L"q?mark"}},
      {L"none*", 0, 0, {}},
  };
  for (const Case& c : cases) {
    CWindowsDirEntry search(m_wide.c_str(), c.pattern, 0, c.required, c.excluded, 0);
    EXPECT_EQ(Names(&search), c.names) << (c.pattern ? c.pattern : L"(none)");
  }
  std::unique_ptr<CDirEntry> files(FindFiles((m_wide + L"/*").c_str(), 0, 0));
  EXPECT_EQ(Names(files.get()).count(L"SUB"), 0u);
  std::unique_ptr<CDirEntry> folders(FindFolders((m_wide + L"/*").c_str(), 0, 0));
  EXPECT_EQ(Names(folders.get()), std::set<std::wstring>{L"SUB"});
}

TEST_F(CWindowsDirEntryTest, RecordsAndFilesOfEntries) {
  CWindowsDirEntry search(m_wide.c_str(), L"README.TXT", 0, 0, 0, 0);
  ASSERT_TRUE(search.IsValid());
  FileStatusRecord record = search.GetStatus();
  EXPECT_EQ(record.size, 5u);
  EXPECT_EQ(record.found, 1u);
  EXPECT_GT(record.lastWriteTime.GetTime(), 0);
  PFile* file = search.GetFile();
  ASSERT_TRUE(file);
  EXPECT_EQ(std::wstring(file->GetPath()), m_wide + L"/README.TXT");
  search.MoveNext();
  EXPECT_FALSE(search.IsValid());
  EXPECT_TRUE(dynamic_cast<CPortableInvalidFile*>(search.GetFile()));

  CWindowsDirEntry folder(m_wide.c_str(), L"SUB", 0, 0, 0, 0);
  EXPECT_EQ(folder.GetStatus().size, FileStatusRecord::kFolderSize);
  EXPECT_EQ(folder.GetStatus().attributes & 0x10, 0x10u);

  TemporaryFolder empty;
  CWindowsDirEntry none(platform::PathFromUtf8(empty.Path())->c_str(), nullptr, 0, 0, 0, 0);
  EXPECT_FALSE(none.IsValid());
  EXPECT_TRUE(dynamic_cast<CPortableInvalidFile*>(none.MakeFile()));
}

TEST_F(CWindowsDirEntryTest, StatusIsOfTheExactNameNotOfAPatternMatch) {
  FileStatusRecord record;
  // "q?mark" would match "qXmark"; only the entry of this very name counts.
  WriteFileBytes(m_folder.File("qXmark"), "longer content");
  EXPECT_EQ(CPortableFile((m_wide + L"/q?mark").c_str(), 1).GetStatus(&record), 1);
  EXPECT_EQ(std::wstring(record.name.GetString()), L"q?mark");
  EXPECT_EQ(record.size, 0u);
  EXPECT_EQ(CPortableFile((m_wide + L"/q*").c_str(), 1).GetStatus(&record), 0);
}

TEST(NameCaseFolding, AllCapitalNamesAreFolded) {
  TemporaryFolder folder;
  for (const char* name : {"AUTOEXEC.BAT", "Mixed.Txt", "123"}) WriteFileBytes(folder.File(name), "");
  std::wstring wide = *platform::PathFromUtf8(folder.Path());
  // With flag 8 the fold applies whether or not the file system keeps creation times.
  CWindowsDirEntry search(wide.c_str(), nullptr, 0, 0, 0,
                          kDirEntryFoldCapitals | kDirEntryFoldCapitalsWithCreationTime);
  EXPECT_EQ(Names(&search), (std::set<std::wstring>{L"Autoexec.bat", L"Mixed.Txt", L"123"}));
}

TEST(NameCaseFolding, OpennessIsAskedWithoutMovingTheCurrentFolder) {
  TemporaryFolder folder;
  mkdir(folder.File("locked").c_str(), 0);
  std::wstring wide = *platform::PathFromUtf8(folder.Path());
  auto before = std::filesystem::current_path();
  CWindowsDirEntry search(wide.c_str(), nullptr, 0, 0, 0, 0);
  EXPECT_EQ(search.IsEntryUnopenable(0x10, L"locked"), geteuid() == 0 ? 0u : 1u);
  EXPECT_EQ(search.IsEntryUnopenable(0, L"missing"), 1u);
  EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
