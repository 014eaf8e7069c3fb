#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePageConversion.h"
#include "platform/SystemError.h"
#include "support/IconvReference.h"

using platform::MultiByteToWideChar;
using platform::WideCharToMultiByte;

namespace {

// Size query, then conversion, as every caller does it.
std::wstring ToWide(uint32_t codePage, std::string_view bytes) {
  int count = static_cast<int>(bytes.size());
  int units = MultiByteToWideChar(codePage, bytes.data(), count, nullptr, 0);
  std::wstring wide(units, L'\0');
  EXPECT_EQ(MultiByteToWideChar(codePage, bytes.data(), count, wide.data(), units), units);
  return wide;
}

std::string ToCodePage(uint32_t codePage, std::wstring_view text) {
  int count = static_cast<int>(text.size());
  int bytes = WideCharToMultiByte(codePage, text.data(), count, nullptr, 0);
  std::string converted(bytes, '\0');
  EXPECT_EQ(WideCharToMultiByte(codePage, text.data(), count, converted.data(), bytes), bytes);
  return converted;
}

std::string HighBytes() {
  std::string bytes;
  for (int byte = 0x80; byte <= 0xFF; ++byte) bytes.push_back(static_cast<char>(byte));
  return bytes;
}

struct CodePageCase {
  uint32_t codePage;
  const char* charset;
};

class CodePageConversionOfHighBytes : public testing::TestWithParam<CodePageCase> {};

// Every byte 0x80-0xFF in one text: each becomes iconv's character for it, or U+FFFD where iconv
// has none, without upsetting its neighbours.
TEST_P(CodePageConversionOfHighBytes, DecodesEachByteAsIconvDoes) {
  const CodePageCase& page = GetParam();
  std::string bytes = HighBytes();
  std::wstring expected;
  for (char byte : bytes) {
    expected += iconv_reference::Decode(page.charset, std::string(1, byte)).value_or(L"\uFFFD");
  }
  EXPECT_EQ(ToWide(page.codePage, bytes), expected);
}

TEST_P(CodePageConversionOfHighBytes, EncodesEachCharacterAsIconvDoes) {
  const CodePageCase& page = GetParam();
  for (char byte : HighBytes()) {
    std::optional<std::wstring> character =
        iconv_reference::Decode(page.charset, std::string(1, byte));
    if (!character) continue;
    std::optional<std::string> expected = iconv_reference::Encode(page.charset, *character);
    ASSERT_TRUE(expected);
    EXPECT_EQ(ToCodePage(page.codePage, *character), *expected) << "byte " << int(byte & 0xFF);
  }
}

INSTANTIATE_TEST_SUITE_P(SingleByteCodePages, CodePageConversionOfHighBytes,
                         testing::Values(CodePageCase{1252, "CP1252"}, CodePageCase{437, "CP437"},
                                         CodePageCase{850, "CP850"}),
                         [](const auto& info) { return std::string(info.param.charset); });

class CodePageConversionOfUtf8 : public testing::TestWithParam<uint32_t> {};

TEST_P(CodePageConversionOfUtf8, AgreesWithIconvBothWays) {
  const char* texts[] = {"plain", "caf\xC3\xA9", "\xE2\x82\xAC 5", "smile \xF0\x9F\x98\x80",
                         "\xC3\xBF\xC2\x80"};
  for (std::string_view text : texts) {
    std::optional<std::wstring> expected = iconv_reference::Decode("UTF-8", text);
    ASSERT_TRUE(expected) << text;
    EXPECT_EQ(ToWide(GetParam(), text), *expected) << text;
    EXPECT_EQ(ToCodePage(GetParam(), *expected), text);
  }
}

TEST_P(CodePageConversionOfUtf8, ALoneHighByteIsOneReplacementCharacter) {
  std::string bytes = HighBytes();
  for (char byte : bytes) {
    ASSERT_FALSE(iconv_reference::Decode("UTF-8", std::string(1, byte)));
  }
  EXPECT_EQ(ToWide(GetParam(), bytes), std::wstring(bytes.size(), L'\uFFFD'));
  EXPECT_EQ(ToWide(GetParam(), "a\xF0\x9F"), L"a\uFFFD\uFFFD");
}

INSTANTIATE_TEST_SUITE_P(SystemAndUtf8, CodePageConversionOfUtf8,
                         testing::Values(platform::kCodePageSystem, platform::kCodePageUtf8),
                         [](const auto& info) { return "CodePage" + std::to_string(info.param); });

TEST(CodePageConversion, SizeQueriesCountTheTerminatorOnlyForACountOfMinusOne) {
  EXPECT_EQ(MultiByteToWideChar(1252, "ab", -1, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(1252, "ab", 2, nullptr, 0), 2);
  EXPECT_EQ(WideCharToMultiByte(1252, L"ab", -1, nullptr, 0), 3);
  wchar_t wide[3] = {L'x', L'x', L'x'};
  EXPECT_EQ(MultiByteToWideChar(1252, "ab", -1, wide, 0), 3);
  EXPECT_EQ(wide[0], L'x');
  ASSERT_EQ(MultiByteToWideChar(1252, "ab", -1, wide, 3), 3);
  EXPECT_STREQ(wide, L"ab");
}

TEST(CodePageConversion, ATooSmallDestinationIsRefusedAndLeftUntouched) {
  wchar_t wide[2] = {L'x', L'x'};
  platform::SetLastError(platform::kErrorSuccess);
  EXPECT_EQ(MultiByteToWideChar(65001, "abc", -1, wide, 2), 0);
  EXPECT_EQ(platform::GetLastError(), platform::kErrorInsufficientBuffer);
  EXPECT_EQ(wide[0], L'x');
  EXPECT_EQ(wide[1], L'x');

  char bytes[3] = {'x', 'x', 'x'};
  platform::SetLastError(platform::kErrorSuccess);
  EXPECT_EQ(WideCharToMultiByte(65001, L"\u20AC", -1, bytes, 3), 0);
  EXPECT_EQ(platform::GetLastError(), platform::kErrorInsufficientBuffer);
  EXPECT_EQ(std::string(bytes, 3), "xxx");
}

TEST(CodePageConversion, RefusesUnknownCodePagesAndBadArguments) {
  wchar_t wide[4];
  struct Refusal {
    const char* what;
    uint32_t codePage;
    const char* text;
    int count;
    wchar_t* destination;
    int size;
  };
  const Refusal refusals[] = {
      {"unknown code page", 12345, "abc", -1, nullptr, 0},
      {"code page 1", 1, "abc", -1, nullptr, 0},
      {"null text", 1252, nullptr, -1, nullptr, 0},
      {"count 0", 1252, "abc", 0, nullptr, 0},
      {"count -2", 1252, "abc", -2, nullptr, 0},
      {"size without destination", 1252, "abc", -1, nullptr, 4},
      {"negative size", 1252, "abc", -1, wide, -1},
  };
  for (const Refusal& refusal : refusals) {
    platform::SetLastError(platform::kErrorSuccess);
    EXPECT_EQ(MultiByteToWideChar(refusal.codePage, refusal.text, refusal.count,
                                  refusal.destination, refusal.size),
              0)
        << refusal.what;
    EXPECT_EQ(platform::GetLastError(), platform::kErrorInvalidParameter) << refusal.what;
  }
  platform::SetLastError(platform::kErrorSuccess);
  EXPECT_EQ(WideCharToMultiByte(12345, L"abc", -1, nullptr, 0), 0);
  EXPECT_EQ(platform::GetLastError(), platform::kErrorInvalidParameter);
}

TEST(CodePageConversion, ACharacterTheCodePageLacksBecomesAQuestionMark) {
  EXPECT_EQ(ToCodePage(1252, L"a\u4E2Db"), "a?b");
  EXPECT_EQ(ToCodePage(437, L"\U0001F600"), "?");
}

}  // namespace
