#include <gtest/gtest.h>

#include "host/PathPattern.h"

namespace {

struct PatternCase {
  const wchar_t* pattern;
  const wchar_t* path;
  bool matches;
};

TEST(PathPattern, MatchesPathsBelowTheSourceFolder) {
  const PatternCase cases[] = {
      // Without '/', the name in any folder.
      {L"*.pdf", L"a.pdf", true},
      {L"*.pdf", L"docs/deep/a.pdf", true},
      {L"*.pdf", L"docs/a.pdf.txt", false},
      {L"a?c", L"x/abc", true},
      // With '/', the whole path; '*' and '?' stay within one name.
      {L"docs/*", L"docs/a.txt", true},
      {L"docs/*", L"docs/sub/a.txt", false},
      {L"docs/*", L"other/docs/a.txt", false},
      {L"d?cs/a", L"d/cs/a", false},
      {L"./docs/*.txt", L"docs/a.txt", true},
      {L"/docs/*.txt", L"docs/a.txt", true},
      // "**" spans folders; "**/" may also stand for none.
      {L"docs/**", L"docs/sub/deeper/a", true},
      {L"docs/**", L"docsx/a", false},
      {L"**/secret/*", L"secret/a", true},
      {L"**/secret/*", L"x/y/secret/a", true},
      {L"**/secret/*", L"x/notsecret/a", false},
      {L"docs/**/*.key", L"docs/k.key", true},
      {L"docs/**/*.key", L"docs/a/b/k.key", true},
      {L"docs/**/*.key", L"docs/a/b/k.keys", false},
      // Sets, negated sets, ranges; a '[' that opens no set is itself.
      {L"[ab]*.bin", L"b1.bin", true},
      {L"[!ab]*.bin", L"b1.bin", false},
      {L"[^ab]*.bin", L"c1.bin", true},
      {L"file[0-9]", L"file7", true},
      {L"file[0-9]", L"filex", false},
      {L"a[", L"a[", true},
      {L"[]]", L"]", true},
      // Backtracking of '*' within a name.
      {L"*a*b", L"xaxxab", true},
      {L"*a*b", L"xaxxa", false},
      {L"x/*b", L"x/aab/b", false},
      // Names beyond the Basic Multilingual Plane are one character each.
      {L"?.txt", L"𝄞.txt", true},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(PathPattern(c.pattern).Matches(c.path), c.matches) << "pattern " << testing::PrintToString(std::wstring(c.pattern))
                                                                   << " path " << testing::PrintToString(std::wstring(c.path));
  }
}

}  // namespace
