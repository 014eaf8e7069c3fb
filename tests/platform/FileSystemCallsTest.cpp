#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/FileSystemCalls.h"
#include "platform/SystemError.h"
#include "support/TemporaryFolder.h"

namespace {

using namespace platform;

class FileSystemCalls : public ::testing::Test {
 protected:
  TemporaryFolder m_folder;
};

TEST_F(FileSystemCalls, AFolderNeverOpensAsAFile) {
  for (uint32_t disposition : {kOpenExisting, kOpenAlways, kCreateAlways}) {
    for (uint32_t access : {kGenericRead, kGenericWrite, kGenericRead | kGenericWrite}) {
      SetLastError(0);
      EXPECT_EQ(CreateFileW(m_folder.WideFile(L"").c_str(), access, 0, disposition, 0),
                kInvalidFileHandle);
      EXPECT_EQ(GetLastError(), kErrorAccessDenied) << disposition << " " << access;
    }
  }
}

TEST_F(FileSystemCalls, NewFilesTakeTheUmask) {
  for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
    mode_t previous = umask(mask);
    std::wstring name = m_folder.WideFile(L"new" + std::to_wstring(mask));
    FileHandle file = CreateFileW(name.c_str(), kGenericWrite, 0, kCreateAlways, 0);
    umask(previous);
    ASSERT_NE(file, kInvalidFileHandle);
    EXPECT_TRUE(CloseHandle(file));
    struct stat status;
    ASSERT_EQ(stat(m_folder.File("new" + std::to_string(mask)).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
  }
}

TEST_F(FileSystemCalls, FullPathNamesFollowTheTextProtocol) {
  std::wstring name = m_folder.WideFile(L"x");
  wchar_t small[4];
  EXPECT_EQ(GetFullPathNameW(name.c_str(), 4, small), name.size() + 1);
  wchar_t exact[2048];
  EXPECT_EQ(GetFullPathNameW(name.c_str(), static_cast<uint32_t>(name.size() + 1), exact),
            name.size());
  EXPECT_EQ(std::wstring(exact), name);
  SetLastError(0);
  EXPECT_EQ(GetFullPathNameW(L"", 2048, exact), 0u);
  EXPECT_EQ(GetLastError(), kErrorInvalidName);
}

TEST_F(FileSystemCalls, FullPathNamesKeepWhatTheKernelWouldResolve) {
  struct Case {
    const wchar_t* path;
    const wchar_t* full;
  } cases[] = {
      {L"/", L"/"},
      {L"//a///b", L"/a/b"},
      {L"/a/./b/.", L"/a/b"},
      {L"/a/b/", L"/a/b/"},
      {L"/link/../b", L"/link/../b"},
      {L"/a*/b?/[c]", L"/a*/b?/[c]"},
  };
  for (const Case& c : cases) {
    wchar_t full[2048];
    ASSERT_NE(GetFullPathNameW(c.path, 2048, full), 0u) << c.path;
    EXPECT_EQ(std::wstring(full), c.full) << c.path;
  }
}

TEST_F(FileSystemCalls, HandleAndArgumentErrors) {
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(12345));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);

  FileHandle file =
      CreateFileW(m_folder.WideFile(L"f").c_str(), kGenericRead | kGenericWrite, 0, kOpenAlways, 0);
  ASSERT_NE(file, kInvalidFileHandle);
  EXPECT_FALSE(SetFilePointerEx(file, 0, nullptr, 3));
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  EXPECT_EQ(CreateFileW(m_folder.WideFile(L"g").c_str(), kGenericWrite, 0, 9, 0),
            kInvalidFileHandle);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  EXPECT_TRUE(CloseHandle(file));
}

TEST_F(FileSystemCalls, ReadOnlyAttributeTakesWritePermissionAway) {
  WriteFileBytes(m_folder.File("ro"), "x");
  std::wstring name = m_folder.WideFile(L"ro");
  EXPECT_EQ(GetFileAttributesW(name.c_str()), kFileAttributeNormal);
  ASSERT_TRUE(SetFileAttributesW(name.c_str(), kFileAttributeReadOnly));
  EXPECT_EQ(GetFileAttributesW(name.c_str()), kFileAttributeReadOnly);
  struct stat status;
  ASSERT_EQ(stat(m_folder.File("ro").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0222, 0u);
  ASSERT_TRUE(SetFileAttributesW(name.c_str(), kFileAttributeNormal));
  EXPECT_EQ(GetFileAttributesW(name.c_str()), kFileAttributeNormal);
  EXPECT_EQ(GetFileAttributesW(m_folder.WideFile(L"").c_str()), kFileAttributeDirectory);
  SetLastError(0);
  EXPECT_EQ(GetFileAttributesW(m_folder.WideFile(L"missing").c_str()), kInvalidFileAttributes);
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
}

TEST_F(FileSystemCalls, EntryExistenceIsAskedOfTheEntryItself) {
  WriteFileBytes(m_folder.File("abc"), "x");
  ASSERT_EQ(symlink("nowhere", m_folder.File("dangling").c_str()), 0);
  struct Case {
    const wchar_t* name;
    bool exists;
  } cases[] = {{L"abc", true}, {L"dangling", true}, {L"a*", false}, {L"a?c", false},
               {L"[a]bc", false}, {L"*", false},     {L"", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(PathEntryExists(m_folder.WideFile(c.name).c_str()), c.exists) << c.name;
  }
}

}  // namespace
