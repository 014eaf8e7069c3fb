/*
 * Runs the conversions between wide text, 8-bit code pages and big-endian UTF-16 on fixed inputs
 * and compares the results with literals. Two tables of conversions go through one shared check
 * that tries them with a new array and then with a range of caller buffers; the other tests cover
 * null sources, lengths, ordering, limits and malformed surrogates. The expected values need a
 * wchar_t of 32 bits, because a character above U+FFFF counts as one wide unit. Arrays that a
 * conversion creates belong to the caller, so the tests hold them in unique_ptr.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "portable/TextConversion.h"
#include "platform/SystemError.h"

namespace {

// "A", U+1F600, "B" as big-endian UTF-16 with its terminator.
const unsigned char kSmileUtf16[] = {0x00, 'A', 0xD8, 0x3D, 0xDE, 0x00, 0x00, 'B', 0x00, 0x00};
// U+00E9 U+20AC, both in CP1252.
const unsigned char kEuroUtf16[] = {0x00, 0xE9, 0x20, 0xAC, 0x00, 0x00};

// One conversion with its source already bound, so that the check varies nothing but the
// destination.
template <class Char>
struct DestinationCase {
  const char* what;
  // Converts into destination (or a new array when it is null) of the given size.
  std::function<Char*(Char* destination, uint32_t size)> convert;
  // Without the terminator: the smallest destination that fits has expected.size() + 1 units.
  std::basic_string<Char> expected;
};

// Every destination size from 0 to one more than needed: a text that fits arrives whole, one
// that does not is refused with an empty destination, and no unit past the size is touched.
template <class Char>
void CheckEveryDestinationSize(const DestinationCase<Char>& row) {
  // Not zero, so a terminator written past the size shows up as a change.
  constexpr Char kUntouched = static_cast<Char>(0x5A);
  // The extra units also keep buffer.data() non-null at size 0, which would otherwise look like a
  // request for a new array.
  constexpr size_t kGuardUnits = 8;
  std::unique_ptr<Char[]> created(row.convert(nullptr, 0));
  ASSERT_TRUE(created) << row.what;
  EXPECT_EQ(std::basic_string<Char>(created.get()), row.expected) << row.what;

  // For "abc" the sizes are 0 to 4, and only 4 fits: three characters and the terminator.
  for (uint32_t size = 0; size <= row.expected.size() + 1; ++size) {
    std::vector<Char> buffer(size + kGuardUnits, kUntouched);
    // Cleared in each round, so that the error left by the previous refused size cannot satisfy
    // the check below.
    platform::SetLastError(platform::kErrorSuccess);
    Char* result = row.convert(buffer.data(), size);
    bool fits = size > row.expected.size();
    if (fits) {
      EXPECT_EQ(result, buffer.data()) << row.what << ", size " << size;
      EXPECT_EQ(std::basic_string<Char>(buffer.data()), row.expected) << row.what;
    } else {
      EXPECT_EQ(result, nullptr) << row.what << ", size " << size;
      EXPECT_EQ(platform::GetLastError(), platform::kErrorInsufficientBuffer) << row.what;
      // At size 0 there is no unit to hold even a terminator; the guard loop then demands that
      // unit 0 is untouched too.
      if (size > 0) {
        EXPECT_EQ(buffer[0], Char{0}) << row.what << ", size " << size;
      }
    }
    // Starts at size, not at the end of the text: units inside the destination but after the
    // terminator are not checked.
    for (size_t unit = size; unit < buffer.size(); ++unit) {
      ASSERT_EQ(buffer[unit], kUntouched) << row.what << ": unit " << unit << " of size " << size;
    }
  }
}

TEST(TextConversion, WideResultsNeverPassTheDestinationSize) {
  // A last argument of -1 takes the text up to its terminator, and a limit past the end changes
  // nothing. Widening extends the sign of a byte into 16 bits: 0xE9 is -23 as a signed char, which
  // gives 0xFFE9, whereas CP1252 maps the same byte to U+00E9.
  const DestinationCase<wchar_t> rows[] = {
      {"CopyWideText", [](wchar_t* d, uint32_t s) { return CopyWideText(L"abcdef", d, s, -1); },
       L"abcdef"},
      {"CopyWideText, limit 3",
       [](wchar_t* d, uint32_t s) { return CopyWideText(L"abcdef", d, s, 3); }, L"abc"},
      {"CopyWideText, limit past the end",
       [](wchar_t* d, uint32_t s) { return CopyWideText(L"ab", d, s, 9); }, L"ab"},
      {"WidenBytes", [](wchar_t* d, uint32_t s) { return WidenBytes("a\xE9\x80\xFF", d, s, -1); },
       L"a\xFFE9\xFF80\xFFFF"},
      {"WidenBytes, limit 2", [](wchar_t* d, uint32_t s) { return WidenBytes("abc", d, s, 2); },
       L"ab"},
      {"BigEndianUtf16ToWide",
       [](wchar_t* d, uint32_t s) { return BigEndianUtf16ToWide(kSmileUtf16, d, s, -1); },
       L"A\U0001F600B"},
      {"CodePageToWide, CP1252",
       [](wchar_t* d, uint32_t s) { return CodePageToWide(1252, "caf\xE9\x80", d, s, -1); },
       L"caf\u00E9\u20AC"},
      {"CodePageToWide, UTF-8",
       [](wchar_t* d, uint32_t s) { return CodePageToWide(65001, "\xF0\x9F\x98\x80!", d, s, -1); },
       L"\U0001F600!"},
      {"CodePageToWide, byte count 3",
       [](wchar_t* d, uint32_t s) { return CodePageToWide(437, "abcdef", d, s, 3); }, L"abc"},
      {"CodePageToWideOrWiden, refused code page",
       [](wchar_t* d, uint32_t s) { return CodePageToWideOrWiden(12345, "a\xE9", d, s, -1); },
       L"a\xFFE9"},
  };
  for (const auto& row : rows) CheckEveryDestinationSize(row);
}

TEST(TextConversion, CodePageResultsNeverPassTheDestinationSize) {
  // BytesToCodePage widens first and encodes afterwards: byte 0xE9 becomes U+FFE9, whose UTF-8
  // form is EF BF A9. The last literal is split because a hex escape would otherwise take the B as
  // another digit.
  const DestinationCase<char> rows[] = {
      {"WideToCodePage, CP1252",
       [](char* d, uint32_t s) { return WideToCodePage(1252, L"caf\u00E9\u20AC", d, s); },
       "caf\xE9\x80"},
      {"WideToCodePage, UTF-8",
       [](char* d, uint32_t s) { return WideToCodePage(65001, L"\U0001F600", d, s); },
       "\xF0\x9F\x98\x80"},
      {"BytesToCodePage, UTF-8 of widened bytes",
       [](char* d, uint32_t s) { return BytesToCodePage(65001, "a\xE9", d, s); },
       "a\xEF\xBF\xA9"},
      {"BigEndianUtf16ToCodePage, CP1252",
       [](char* d, uint32_t s) { return BigEndianUtf16ToCodePage(1252, kEuroUtf16, d, s); },
       "\xE9\x80"},
      {"BigEndianUtf16ToCodePage, UTF-8",
       [](char* d, uint32_t s) { return BigEndianUtf16ToCodePage(65001, kSmileUtf16, d, s); },
       "A\xF0\x9F\x98\x80" "B"},
  };
  for (const auto& row : rows) CheckEveryDestinationSize(row);
}

TEST(TextConversion, CodePageTextTheSystemRefusesIsWidenedWithSignExtension) {
  // The plain conversion reports the refused code page with null; only the OrWiden form falls back
  // to widening.
  EXPECT_EQ(CodePageToWide(12345, "a\x80", nullptr, 0, -1), nullptr);
  std::unique_ptr<wchar_t[]> widened(CodePageToWideOrWiden(12345, "A\x80\xFF", nullptr, 0, -1));
  EXPECT_EQ(std::wstring(widened.get()), L"A\xFF80\xFFFF");
  // The limit holds on the fallback path as well: 2 of the 3 bytes are widened.
  std::unique_ptr<wchar_t[]> limited(CodePageToWideOrWiden(12345, "abc", nullptr, 0, 2));
  EXPECT_EQ(std::wstring(limited.get()), L"ab");
  // The wide to 8-bit direction has no such fallback here and gives null.
  std::unique_ptr<char[]> refused(WideToCodePage(12345, L"abc", nullptr, 0));
  EXPECT_EQ(refused, nullptr);
}

// The destinations have room for 4 units, so the null results come from the source and not from a
// short buffer.
TEST(TextConversion, NullSourcesGiveZeroOrNull) {
  wchar_t wide[4];
  char bytes[4];
  EXPECT_EQ(StrLenA(nullptr), 0u);
  EXPECT_EQ(StrLenW(nullptr), 0u);
  EXPECT_EQ(ReadBigEndian16(nullptr), 0);
  EXPECT_EQ(StrLenBigEndianUtf16(nullptr), 0u);
  EXPECT_EQ(CopyWideText(nullptr, wide, 4, -1), nullptr);
  EXPECT_EQ(WidenBytes(nullptr, wide, 4, -1), nullptr);
  EXPECT_EQ(BigEndianUtf16ToWide(nullptr, wide, 4, -1), nullptr);
  EXPECT_EQ(CodePageToWide(1252, nullptr, wide, 4, -1), nullptr);
  EXPECT_EQ(CodePageToWideOrWiden(1252, nullptr, wide, 4, -1), nullptr);
  EXPECT_EQ(WideToCodePage(1252, nullptr, bytes, 4), nullptr);
  EXPECT_EQ(BytesToCodePage(1252, nullptr, bytes, 4), nullptr);
  EXPECT_EQ(BigEndianUtf16ToCodePage(1252, nullptr, bytes, 4), nullptr);
}

TEST(TextConversion, LengthsCountUnitsBeforeTheTerminator) {
  EXPECT_EQ(StrLenA("abc"), 3u);
  // The wide length counts U+1F600 as one unit; the big-endian text below needs two for it.
  EXPECT_EQ(StrLenW(L"a\U0001F600"), 2u);
  const unsigned char bytes[] = {0x12, 0x34};
  EXPECT_EQ(ReadBigEndian16(bytes), 0x1234);
  // A zero byte inside a unit does not end the text; only a zero unit does.
  EXPECT_EQ(StrLenBigEndianUtf16(kSmileUtf16), 4u);
  // Bytes 3 and 4 are both zero but belong to different units, 0x4100 and the terminator. A scan
  // that moved byte by byte would stop too early; steps of two give 2.
  const unsigned char zeroHighByte[] = {0x00, 0x41, 0x41, 0x00, 0x00, 0x00};
  EXPECT_EQ(StrLenBigEndianUtf16(zeroHighByte), 2u);
}

struct CompareCase {
  const wchar_t* first;
  const wchar_t* second;
  // Greatest number of UTF-16 code units to compare; -1 compares up to the terminators and 0 makes
  // any pair equal.
  int32_t n;
  int expected;
};

// Null sorts below the empty string, and two nulls are equal. The result is checked as exactly -1,
// 0 or 1, not just by its sign.
TEST(TextConversion, CompareWideNOrdersByUtf16CodeUnits) {
  const CompareCase cases[] = {
      {L"abc", L"abd", -1, -1},
      {L"abd", L"abc", -1, 1},
      {L"abc", L"abc", -1, 0},
      {L"ab", L"abc", -1, -1},
      {L"abc", L"ab", -1, 1},
      {L"", L"", -1, 0},
      {L"abc", L"abd", 2, 0},
      {L"abc", L"xyz", 0, 0},
      {nullptr, L"", -1, -1},
      {L"", nullptr, -1, 1},
      {nullptr, nullptr, -1, 0},
      // U+1F600 is D83D DE00 on disc: it sorts below U+E000 and U+FFFD, though its value is
      // larger than either.
      {L"\U0001F600", L"\uFFFD", -1, -1},
      {L"\uE000", L"\U0001F600", -1, 1},
      // n counts code units: the first unit of both pairs agrees.
      {L"\U0001F600", L"\U0001F601", 1, 0},
      {L"\U0001F600", L"\U0001F601", 2, -1},
      // Unsigned units: U+FFFF sorts last.
      {L"\uFFFF", L"a", -1, 1},
  };
  for (const CompareCase& c : cases) {
    EXPECT_EQ(CompareWideN(c.first, c.second, c.n), c.expected)
        << (c.first ? c.first : L"(null)") << " / " << (c.second ? c.second : L"(null)")
        << " n=" << c.n;
  }
}

TEST(TextConversion, BigEndianUtf16CarriesCharactersAboveFFFFAsSurrogatePairs) {
  std::vector<unsigned char> encoded = WideToBigEndianUtf16(L"A\U0001F600B");
  // The first 8 bytes are the four units without the terminator, which the encoder does not
  // append.
  EXPECT_EQ(encoded, std::vector<unsigned char>(kSmileUtf16, kSmileUtf16 + 8));

  // Decoding with limit -1 stops at a zero unit, so one has to be added first.
  encoded.insert(encoded.end(), {0, 0});
  std::unique_ptr<wchar_t[]> decoded(BigEndianUtf16ToWide(encoded.data(), nullptr, 0, -1));
  EXPECT_EQ(std::wstring(decoded.get()), L"A\U0001F600B");
}

// The limit counts 16-bit units of the source, not characters. The units are 0041, D83D, DE00 and
// 0042: limit 2 ends after D83D, so only "A" remains, while limit 3 takes in the whole pair.
TEST(TextConversion, ALimitThatSplitsAPairLeavesThePairOut) {
  struct LimitCase {
    int32_t limit;
    const wchar_t* expected;
  };
  const LimitCase cases[] = {
      {0, L""}, {1, L"A"}, {2, L"A"}, {3, L"A\U0001F600"}, {4, L"A\U0001F600B"}};
  for (const LimitCase& c : cases) {
    std::unique_ptr<wchar_t[]> decoded(BigEndianUtf16ToWide(kSmileUtf16, nullptr, 0, c.limit));
    EXPECT_EQ(std::wstring(decoded.get()), c.expected) << "limit " << c.limit;
  }
}

TEST(TextConversion, UnpairedSurrogatesSurviveARoundTrip) {
  // A low surrogate first, a high surrogate before a plain character, a high one at the end.
  const std::vector<unsigned char> odd = {0xDC, 0x00, 0xD8, 0x3D, 0x00, 'x',
                                          0xDB, 0xFF, 0x00, 0x00};
  std::unique_ptr<wchar_t[]> decoded(BigEndianUtf16ToWide(odd.data(), nullptr, 0, -1));
  // Each unpaired surrogate becomes a wide character of the same value. DC00 followed by D83D is
  // in the wrong order and does not join into a pair.
  EXPECT_EQ(std::wstring(decoded.get()), L"\xDC00\xD83Dx\xDBFF");
  EXPECT_EQ(WideToBigEndianUtf16(decoded.get()),
            std::vector<unsigned char>(odd.begin(), odd.end() - 2));
}

TEST(TextConversion, AValueBeyondUnicodeIsWrittenAsTheReplacementCharacter) {
  // One past U+10FFFF, the last code point, so no surrogate pair can express it. The character
  // after it must still come through.
  const wchar_t beyond[] = {static_cast<wchar_t>(0x110000), L'a', 0};
  EXPECT_EQ(WideToBigEndianUtf16(beyond), (std::vector<unsigned char>{0xFF, 0xFD, 0x00, 'a'}));
}

}  // namespace
