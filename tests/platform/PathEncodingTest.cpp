#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/PathEncoding.h"

namespace {

TEST(PathEncoding, NamesRoundTripThroughUtf8) {
  struct Case {
    std::wstring wide;
    std::string utf8;
  } cases[] = {
      {L"", ""},
      {L"plain-name.txt", "plain-name.txt"},
      {L"a*b?c[d]\\e", "a*b?c[d]\\e"},
      {L"Gr\u00FC\u00DFe", "Gr\xC3\xBC\xC3\x9F" "e"},
      {L"\u65E5\u672C", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {L"\U0001F600", "\xF0\x9F\x98\x80"},
      {L"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::PathToUtf8(c.wide), std::optional<std::string>(c.utf8)) << c.utf8;
    EXPECT_EQ(platform::PathFromUtf8(c.utf8), std::optional<std::wstring>(c.wide)) << c.utf8;
  }
}

TEST(PathEncoding, RefusesWhatWouldNameAnotherFile) {
  const std::wstring wideCases[] = {std::wstring(1, wchar_t(0xD800)),
                                    std::wstring(1, wchar_t(0xDFFF)),
                                    std::wstring(L"a") + wchar_t(0x110000)};
  for (const std::wstring& wide : wideCases) EXPECT_FALSE(platform::PathToUtf8(wide));

  const std::string utf8Cases[] = {
      "\x80",              // continuation without a lead
      "\xFF",              // never a lead byte
      "\xC0\xAF",          // overlong '/'
      "\xE0\x80\xAF",      // overlong '/' in three bytes
      "\xED\xA0\x80",      // encoded surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xE6\x97",          // cut short
      "\xC3" "A",          // lead followed by a plain byte
  };
  for (const std::string& utf8 : utf8Cases) EXPECT_FALSE(platform::PathFromUtf8(utf8)) << utf8;
}

}  // namespace
