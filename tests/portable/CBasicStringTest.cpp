#include <gtest/gtest.h>

#include <string>

#include "portable/CBasicString.h"

using WideString = CBasicString<wchar_t>;
using NarrowString = CBasicString<char>;

namespace {

std::wstring TextOf(const WideString& string) {
  return std::wstring(string.GetString(), string.GetLength());
}

std::string TextOf(const NarrowString& string) {
  return std::string(string.GetString(), string.GetLength());
}

// "A", U+1F600, "B" as big-endian UTF-16 with its terminator.
const unsigned char kSmileUtf16[] = {0x00, 'A', 0xD8, 0x3D, 0xDE, 0x00, 0x00, 'B', 0x00, 0x00};

TEST(CBasicString, GrowsToTwiceTheRequestPlusTwoWhenTwoTerminatorsNoLongerFit) {
  WideString string;
  EXPECT_EQ(string.GetCapacity(), 6);
  EXPECT_EQ(string.GetLength(), 0u);
  EXPECT_EQ(string.GetString()[0], L'\0');
  string.Reserve(4);
  EXPECT_EQ(string.GetCapacity(), 6);
  string.Reserve(5);
  EXPECT_EQ(string.GetCapacity(), 12);
  string.Reserve(3);
  EXPECT_EQ(string.GetCapacity(), 12);
}

TEST(CBasicString, GrowingKeepsTheText) {
  WideString string(L"abcd");
  string.Reserve(100);
  EXPECT_EQ(string.GetCapacity(), 202);
  EXPECT_EQ(TextOf(string), L"abcd");
}

TEST(CBasicString, ConstructionFromTextTakesCountUnits) {
  struct Case {
    const wchar_t* text;
    int32_t count;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"abc", 2, L"ab"}, {L"abc", -1, L"abc"}, {L"abc", 0, L""}, {nullptr, -1, L""}};
  for (const Case& c : cases) {
    WideString string(c.text, c.count);
    EXPECT_EQ(TextOf(string), c.expected);
    EXPECT_GE(string.GetCapacity(), static_cast<int32_t>(string.GetLength()) + 2);
  }
}

TEST(CBasicString, SetAtZeroShortensTheText) {
  WideString string(L"abc");
  string.SetAt(1, L'\0');
  EXPECT_EQ(string.GetLength(), 1u);
  string.SetAt(0, L'x');
  EXPECT_EQ(TextOf(string), L"x");
}

TEST(CBasicString, SetAtPastTheCapacityGrowsWithoutLengtheningTheText) {
  WideString string(L"ab");
  string.SetAt(20, L'x');
  EXPECT_GE(string.GetCapacity(), 22);
  EXPECT_EQ(TextOf(string), L"ab");
  EXPECT_EQ(string.GetAt(20), L'x');
}

TEST(CBasicString, AStoredTextLeavesNoTraceOfALongerOneBehindIt) {
  WideString string(L"abcdef");
  string.SetText(L"a");
  string.SetAt(1, L'x');
  EXPECT_EQ(TextOf(string), L"ax");

  WideString assigned(L"abcdef");
  assigned = WideString(L"a");
  assigned.SetAt(1, L'y');
  EXPECT_EQ(TextOf(assigned), L"ay");
}

TEST(CBasicString, AppendingItsOwnTextDoublesIt) {
  WideString string(L"abc");
  string += string.GetString();
  EXPECT_EQ(TextOf(string), L"abcabc");
  for (int i = 0; i < 4; ++i) string += string.GetString();
  EXPECT_EQ(string.GetLength(), 96u);
  EXPECT_EQ(TextOf(string.Right(6)), L"abcabc");
}

TEST(CBasicString, AppendCharAddsOneUnit) {
  WideString string;
  for (wchar_t unit : std::wstring(L"abcdefgh")) string.AppendChar(unit);
  EXPECT_EQ(TextOf(string), L"abcdefgh");
  string.AppendChar(L'\0');
  EXPECT_EQ(string.GetLength(), 8u);
}

TEST(CBasicString, CopiesAndAssignmentsAreIndependent) {
  WideString original(L"path/name");
  WideString copy(original);
  WideString assigned;
  assigned = original;
  original.SetAt(0, L'X');
  EXPECT_EQ(TextOf(copy), L"path/name");
  EXPECT_EQ(TextOf(assigned), L"path/name");

  WideString roomy(L"a much longer text than the other");
  int32_t capacity = roomy.GetCapacity();
  roomy = copy;
  EXPECT_EQ(roomy.GetCapacity(), capacity);
  EXPECT_EQ(TextOf(roomy), L"path/name");

  WideString& self = roomy;
  roomy = self;
  EXPECT_EQ(TextOf(roomy), L"path/name");
}

TEST(CBasicString, LeftAndRightTakeAtMostTheLength) {
  WideString string(L"folder/file");
  struct Case {
    uint32_t n;
    const wchar_t* left;
    const wchar_t* right;
  };
  const Case cases[] = {{0, L"", L""}, {4, L"fold", L"file"}, {11, L"folder/file", L"folder/file"},
                        {50, L"folder/file", L"folder/file"}};
  for (const Case& c : cases) {
    EXPECT_EQ(TextOf(string.Left(c.n)), c.left) << c.n;
    EXPECT_EQ(TextOf(string.Right(c.n)), c.right) << c.n;
  }
}

TEST(CBasicString, ReleaseBufferEndsTheTextAtNOrAtItsFirstZero) {
  WideString string;
  wchar_t* buffer = string.GetBuffer(10);
  EXPECT_EQ(string.GetLength(), 0u);
  std::wcscpy(buffer, L"written");
  string.ReleaseBuffer();
  EXPECT_EQ(TextOf(string), L"written");
  string.ReleaseBuffer(3);
  EXPECT_EQ(TextOf(string), L"wri");
  // Overwriting the terminator that ReleaseBuffer(3) wrote brings the caller's units back.
  string.GetBuffer(0)[3] = L'x';
  string.ReleaseBuffer(string.GetCapacity());
  EXPECT_EQ(TextOf(string), L"wrixten");
  string.ReleaseBuffer(-7);
  EXPECT_EQ(TextOf(string), L"wrixten");

  wchar_t* sized = string.GetBufferSetLength(2);
  EXPECT_EQ(sized, string.GetString());
  EXPECT_EQ(TextOf(string), L"wr");
}

TEST(CBasicString, FormatFollowsThePrintfRules) {
  WideString string(L"old text");
  EXPECT_EQ(string.Format(L"%d-%ls-%04x", 7, L"abc", 0xBEEFu), 10);
  EXPECT_EQ(TextOf(string), L"7-abc-beef");
}

TEST(CBasicString, FormatKeepsTheFirst16383UnitsOfLongerOutput) {
  struct Case {
    size_t units;
    size_t kept;
  };
  const Case cases[] = {{16382, 16382}, {16383, 16383}, {16384, 16383}, {40000, 16383}};
  for (const Case& c : cases) {
    std::wstring long_text(c.units, L'q');
    long_text[0] = L'<';
    WideString string;
    EXPECT_EQ(string.Format(L"%ls", long_text.c_str()), static_cast<int>(c.kept)) << c.units;
    EXPECT_EQ(TextOf(string), long_text.substr(0, c.kept)) << c.units;
  }
}

TEST(CBasicString, DiffersFromCharIsZeroOnlyForThatOneUnit) {
  EXPECT_EQ(WideString(L".").DiffersFromChar(L'.'), 0);
  EXPECT_EQ(WideString(L"..").DiffersFromChar(L'.'), 1);
  EXPECT_EQ(WideString(L"x").DiffersFromChar(L'.'), 1);
  EXPECT_EQ(WideString().DiffersFromChar(L'\0'), 1);
}

TEST(CBasicString, ComparesByUtf16CodeUnits) {
  EXPECT_TRUE(WideString(L"abc") <= WideString(L"abd"));
  EXPECT_TRUE(WideString(L"abc") <= WideString(L"abc"));
  EXPECT_FALSE(WideString(L"abd") <= WideString(L"abc"));
  EXPECT_TRUE(WideString(L"\U0001F600") <= WideString(L"\uFFFD"));
  EXPECT_TRUE(WideString(L"abc") > L"ab");
  EXPECT_FALSE(WideString(L"ab") > L"ab");
  EXPECT_TRUE(WideString(L"") > nullptr);
}

TEST(CBasicString, ConcatWideStringPutsTheTextFirst) {
  EXPECT_EQ(TextOf(ConcatWideString(L"dir/", WideString(L"name"))), L"dir/name");
  EXPECT_EQ(TextOf(ConcatWideString(nullptr, WideString(L"name"))), L"name");
}

TEST(CBasicString, WideConstructionFromCodePageText) {
  struct Case {
    uint32_t codePage;
    const char* text;
    int32_t count;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {1252, "caf\xE9 \x80", -1, L"caf\u00E9 \u20AC"},
      {437, "\x82\xE1", -1, L"\u00E9\u00DF"},
      {65001, "\xF0\x9F\x98\x80 ok", -1, L"\U0001F600 ok"},
      {0, "\xC3\xA9", -1, L"\u00E9"},
      {1252, "abcdef", 3, L"abc"},
      {1252, "", -1, L""},
      {1252, nullptr, -1, L""},
      // Refused code pages: each byte widened with sign extension.
      {12345, "a\xE9\x80", -1, L"a\xFFE9\xFF80"},
      {1, "\xFF", -1, L"\xFFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextOf(WideString(c.codePage, c.text, c.count)), c.expected)
        << c.codePage << " " << (c.text ? c.text : "(null)");
  }
}

TEST(CBasicString, WideConstructionFromBigEndianUtf16CombinesSurrogatePairs) {
  struct Case {
    int32_t unitCount;
    const wchar_t* expected;
  };
  // A count that ends inside a pair leaves its first half unpaired, and it passes as it stands.
  const Case cases[] = {{-1, L"A\U0001F600B"}, {4, L"A\U0001F600B"}, {3, L"A\U0001F600"},
                        {2, L"A\xD83D"}, {1, L"A"}, {0, L""}};
  for (const Case& c : cases) {
    WideString string(0, BigEndianUtf16Text{kSmileUtf16, c.unitCount});
    EXPECT_EQ(TextOf(string), c.expected) << c.unitCount;
  }
  EXPECT_EQ(TextOf(WideString(0, BigEndianUtf16Text{nullptr})), L"");
}

TEST(CBasicString, NarrowConstructionFromCodePageTextKeepsTheBytes) {
  EXPECT_EQ(TextOf(NarrowString(1252, "\xE9\x80\xFF")), "\xE9\x80\xFF");
  EXPECT_EQ(TextOf(NarrowString(12345, "abcdef", 2)), "ab");
}

TEST(CBasicString, NarrowConstructionFromBigEndianUtf16ConvertsToTheCodePage) {
  const unsigned char euro[] = {0x00, 0xE9, 0x20, 0xAC, 0x00, 0x00};
  // High bytes that the low-byte fallback would drop.
  const unsigned char wide[] = {0x01, 0x41, 0x4E, 0x42, 0x00, 0x00};
  struct Case {
    uint32_t codePage;
    const unsigned char* bytes;
    const char* expected;
  };
  const Case cases[] = {
      {1252, euro, "\xE9\x80"},
      {65001, kSmileUtf16, "A\xF0\x9F\x98\x80" "B"},
      {1252, kSmileUtf16, "A?B"},
      {12345, wide, "AB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextOf(NarrowString(c.codePage, BigEndianUtf16Text{c.bytes})), c.expected)
        << c.codePage;
  }
}

TEST(CBasicString, NarrowStringGrowsAndCopiesLikeTheWideOne) {
  NarrowString string("ISO_NAME", 3);
  EXPECT_EQ(TextOf(string), "ISO");
  NarrowString copy(string);
  copy.SetText("LONGER_IDENTIFIER");
  EXPECT_EQ(copy.GetCapacity(), 36);
  string = copy;
  EXPECT_EQ(TextOf(string), "LONGER_IDENTIFIER");
}

}  // namespace
