#include <gtest/gtest.h>

#include <string>

#include "portable/CTextError.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

std::wstring Line(const IVexaError& error, uint32_t line, uint32_t detail, uint32_t length = 256) {
  std::wstring buffer(length, L'#');
  uint32_t written = error.GetDescriptionLine(line, detail, buffer.data(), length);
  EXPECT_EQ(written, std::wcslen(buffer.c_str()));
  return buffer.c_str();
}

CTextError Report(const wchar_t* text, uint32_t hide = 1) {
  return CTextError(text, L"compose", 10, hide, nullptr, 0, 32513);
}

TEST(CTextError, SplitsAtLineFeedsAndShowsHiddenLinesOnlyInDetail) {
  CTextError error = Report(L"a\nb");
  EXPECT_EQ(error.GetDescriptionLineCount(), 2u);
  EXPECT_EQ(Line(error, 0, 1), L"a");
  EXPECT_EQ(Line(error, 1, 1), L"b");
  EXPECT_EQ(Line(error, 0, 0), L"");
  EXPECT_EQ(Line(error, 1, 0), L"");
  EXPECT_EQ(Line(error, 2, 1), L"");

  CTextError shown = Report(L"a\nb", 0);
  EXPECT_EQ(Line(shown, 1, 0), L"b");
}

TEST(CTextError, KeepsCarriageReturnsEmptyLinesAndATrailingLineFeed) {
  CTextError error = Report(L"one\r\n\nthree\n");
  ASSERT_EQ(error.GetDescriptionLineCount(), 4u);
  EXPECT_EQ(Line(error, 0, 1), L"one\r");
  EXPECT_EQ(Line(error, 1, 1), L"");
  EXPECT_EQ(Line(error, 2, 1), L"three");
  EXPECT_EQ(Line(error, 3, 1), L"");
  EXPECT_EQ(Report(nullptr).GetDescriptionLineCount(), 0u);
}

TEST(CTextError, CutsLinesToTheBufferAndWritesNothingWithoutOne) {
  CTextError error = Report(L"0123456789");
  EXPECT_EQ(Line(error, 0, 1, 5), L"0123");
  wchar_t untouched = L'#';
  EXPECT_EQ(error.GetDescriptionLine(0, 1, &untouched, 0), 0u);
  EXPECT_EQ(untouched, L'#');
  EXPECT_EQ(error.GetDescriptionLine(0, 1, nullptr, 10), 0u);
}

TEST(CTextError, AnswersItsSourceIconFatalityAndThreadName) {
  CTextError error = Report(L"x");
  EXPECT_STREQ(error.GetSource(), L"Text");
  EXPECT_EQ(error.GetErrorIcon(), 2u);
  EXPECT_FALSE(error.Fatal());
  EXPECT_EQ(error.GetError(), 0);
  CTextError named(L"x", L"f", 1, 1, L"writer", 1, 32515);
  EXPECT_STREQ(named.GetThreadName(), L"writer");
  EXPECT_TRUE(named.Fatal());
}

TEST(CTextError, IconResourcesMapToIconNumbers) {
  struct Case {
    uint32_t resource;
    uint32_t icon;
  } cases[] = {{32516, 1}, {32513, 2}, {32515, 3}, {32514, 4}, {262, 5},
               {30, 6},    {265, 7},   {257, 8},   {0, 0},     {12345, 9}};
  for (const Case& c : cases) EXPECT_EQ(MapIconResourceToErrorIcon(c.resource), c.icon) << c.resource;
}

TEST(CTextError, TheListCopyKeepsEveryDetailedLine) {
  ERRMyList()->RemoveAll();
  ERRAdd(Report(L"Track 1\nTrack 2\nTrack 3"));
  CErrorClone clone;
  ASSERT_EQ(ERRMyList()->GetAt(clone, 1), 1);
  EXPECT_EQ(clone.GetDescriptionLineCount(), 3u);
  EXPECT_EQ(Line(clone, 2, 1), L"Track 3");
  EXPECT_EQ(Line(clone, 2, 0), L"");
  ERRMyList()->RemoveAll();
}

}  // namespace
