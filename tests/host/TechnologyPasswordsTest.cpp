/*
 * Writes small password files and checks what ReadPasswordFile makes of them: up to two lines
 * become two wide strings, and a refused file gives a problem text that does not reveal its
 * content.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/TechnologyPasswords.h"
#include "support/TemporaryFolder.h"

namespace {

// Each call truncates and rewrites the same path. The unnamed stream is closed at the end of its
// statement, so the content is in the file before the path is returned.
std::string WriteFile(const TemporaryFolder& folder, const std::string& content) {
  const std::string path = folder.Path() + "/passwords";
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

TEST(ReadPasswordFile, TwoLinesAreTheTwoPasswords) {
  struct Case {
    std::string content;
    std::wstring first;
    std::wstring second;
  };
  // A missing line gives an empty password, and a carriage return before the newline is dropped.
  // The four-byte sequence becomes the single character U+1D11E, as wchar_t has 32 bits on Linux.
  const Case cases[] = {
      {"alpha\nbeta\n", L"alpha", L"beta"},
      {"alpha\r\nbeta", L"alpha", L"beta"},
      {"only one\n", L"only one", L""},
      {"\nsecond", L"", L"second"},
      {"Zw\xc3\xb6lf \xf0\x9d\x84\x9e\nx", L"Zw\u00f6lf \U0001D11E", L"x"},
      {"", L"", L""},
  };
  TemporaryFolder folder;
  for (const Case& c : cases) {
    TechnologyPasswords passwords;
    std::string problem;
    ASSERT_TRUE(ReadPasswordFile(WriteFile(folder, c.content), passwords, problem)) << problem;
    EXPECT_EQ(passwords.password1, c.first);
    EXPECT_EQ(passwords.password2, c.second);
  }
}

TEST(ReadPasswordFile, ProblemsNameTheFileNeverItsText) {
  TemporaryFolder folder;
  // One content has a line too many, the other has invalid UTF-8 in its second line; even then the
  // good first line must not reach password1.
  for (const std::string content : {"topsecret\nhidden\nthird\n", "topsecret\n\xff\xfe hidden\n"}) {
    TechnologyPasswords passwords;
    std::string problem;
    EXPECT_FALSE(ReadPasswordFile(WriteFile(folder, content), passwords, problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(problem.find("topsecret"), std::string::npos) << problem;
    EXPECT_EQ(problem.find("hidden"), std::string::npos) << problem;
    EXPECT_TRUE(passwords.password1.empty());
  }
  TechnologyPasswords passwords;
  std::string problem;
  EXPECT_FALSE(ReadPasswordFile(folder.Path() + "/missing", passwords, problem));
  EXPECT_NE(problem.find("missing"), std::string::npos);
}

}  // namespace
