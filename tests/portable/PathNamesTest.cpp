#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "platform/PathEncoding.h"
#include "portable/PathNames.h"

namespace {

std::wstring Text(const CBasicString<wchar_t>& string) { return string.GetString(); }

std::wstring CurrentFolder() {
  return *platform::PathFromUtf8(std::filesystem::current_path().string());
}

TEST(PathNames, ComponentsAreCutAtSeparatorsAndAfterADrive) {
  struct Case {
    const wchar_t* path;
    int32_t n;
    const wchar_t* component;
  } cases[] = {
      {L"C:/dir/file", 0, L"C:\\"},
      {L"C:/dir/file", 1, L"dir"},
      {L"C:/dir/file", 2, L"file"},
      {L"C:/dir/file", 3, L""},
      {L"C:", 0, L"C:\\"},
      {L"C:name", 1, L"name"},
      {L"/tmp/x", 0, L""},
      {L"/tmp/x", 1, L"tmp"},
      {L"dir/sub/", 1, L"sub"},
      {L"dir/sub/", 2, L""},
      {L"a\\b/c", 0, L"a\\b"},
      {L"", 0, L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(GetPathComponent(c.path, c.n)), c.component) << c.path << " " << c.n;
  }
  EXPECT_EQ(FindPathComponent(nullptr, 0), nullptr);
  const wchar_t* path = L"a/b";
  EXPECT_EQ(FindPathComponent(path, -1), path);
  EXPECT_EQ(FindPathComponent(path, 1), path + 2);
}

TEST(PathNames, DriveRootsAndTrailingSeparators) {
  EXPECT_EQ(Text(NormaliseDriveRoot(L"d:")), L"d:\\");
  EXPECT_EQ(Text(NormaliseDriveRoot(L"d:x")), L"d:x");
  EXPECT_EQ(Text(NormaliseDriveRoot(L"1:")), L"1:");
  EXPECT_EQ(Text(NormaliseDriveRoot(nullptr)), L"");
  EXPECT_EQ(Text(StripTrailingSeparators(L"a/b//")), L"a/b");
  EXPECT_EQ(Text(StripTrailingSeparators(L"a\\")), L"a\\");
  EXPECT_EQ(Text(StripTrailingSeparators(L"///")), L"");
}

TEST(PathNames, FullPathNames) {
  std::wstring current = CurrentFolder();
  struct Case {
    std::wstring path;
    std::wstring full;
  } cases[] = {
      {L"", L""},
      {L"/", L"/"},
      {L"///", L"/"},
      {L"/tmp/", L"/tmp"},
      {L"name", current + L"/name"},
      {L"./a/./b//", current + L"/a/b"},
      {L"../up", current + L"/../up"},
      {L"odd\\name*?[", current + L"/odd\\name*?["},
      {L"Gr\u00FC\u00DFe", current + L"/Gr\u00FC\u00DFe"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(MakeFullPathName(c.path.c_str())), c.full) << c.path;
  EXPECT_EQ(Text(MakeFullPathName(nullptr)), L"");
}

TEST(PathNames, FullPathNameFallsBackToThePathItself) {
  std::wstring tooLong(kMaxFullPathUnits, L'n');
  EXPECT_EQ(Text(MakeFullPathName(tooLong.c_str())), tooLong);
  std::wstring unspellable = std::wstring(L"bad") + wchar_t(0xD800);
  EXPECT_EQ(Text(MakeFullPathName(unspellable.c_str())), unspellable);
}

TEST(PathNames, CountsAndParents) {
  const std::tuple<const wchar_t*, int32_t> counts[] = {
      {L"C:/dir/file", 3}, {L"", 0}, {L"/tmp/x", 3}, {L"dir/sub/", 2}, {L"name", 1}};
  for (auto [path, count] : counts) EXPECT_EQ(CountPathComponents(path), count) << path;
  const std::tuple<const wchar_t*, int32_t, const wchar_t*> parents[] = {
      {L"C:/dir", 1, L"C:\\"},   {L"dir/sub/", 1, L"dir"}, {L"/tmp/x", 1, L"/tmp"},
      {L"/tmp", 1, L"/"},         {L"/tmp/x/y", 2, L"/tmp"}, {L"name", 1, L""},
      {L"a/b", 0, L"a/b"},        {L"a/b", 5, L""},
  };
  for (auto [path, n, parent] : parents) {
    EXPECT_EQ(Text(GetParentPath(path, n)), parent) << path << " " << n;
  }
}

TEST(PathNames, JoinedPaths) {
  struct Case {
    bool root;
    std::initializer_list<const wchar_t*> components;
    const wchar_t* joined;
  } cases[] = {
      {true, {L"C:", L"x"}, L"C:/x"},
      {true, {L"a/", L"/b/"}, L"/a/b"},
      {false, {L"a/", L"/b/"}, L"a/b"},
      {false, {L"/tmp/f", L"name"}, L"/tmp/f/name"},
      {true, {L"/tmp/f/", L"name"}, L"/tmp/f/name"},
      {true, {L"C:"}, L"C:/"},
      {false, {L"C:name", L"x"}, L"C:/name/x"},
      {false, {}, L""},
      {true, {L"/", L"x"}, L"/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(JoinPath(c.root, c.components)), c.joined);
}

TEST(PathNames, FoldersAndNamesOfPaths) {
  std::wstring current = CurrentFolder();
  EXPECT_EQ(Text(GetFolderOfPath(current.c_str())), current);
  EXPECT_EQ(Text(GetFileNameOfPath(current.c_str())), L"");
  std::wstring file = current + L"/surely-not-a-folder";
  EXPECT_EQ(Text(GetFolderOfPath(file.c_str())), current);
  EXPECT_EQ(Text(GetFileNameOfPath(file.c_str())), L"surely-not-a-folder");
  EXPECT_TRUE(IsDirectoryPath(L"/"));
  EXPECT_EQ(Text(GetCurrentFolder()), current);
  wchar_t small[2];
  EXPECT_EQ(GetCurrentDirectoryText(2, small), 0);
  EXPECT_EQ(ChangeDirectory(L"/surely/not/here"), 0);
  EXPECT_EQ(Text(GetCurrentFolder()), current);
  CBasicString<wchar_t> folder;
  EXPECT_TRUE(GetStandardFolder(kStandardFolderRoot, &folder));
  EXPECT_EQ(Text(folder), L"/");
  EXPECT_TRUE(GetStandardFolder(kStandardFolderTemporary, &folder));
  EXPECT_EQ(folder.GetAt(folder.GetLength() - 1), L'/');
  EXPECT_FALSE(GetStandardFolder(3, &folder));
  EXPECT_EQ(Text(GetDefaultRoot()), L"/");
}

}  // namespace
