#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
