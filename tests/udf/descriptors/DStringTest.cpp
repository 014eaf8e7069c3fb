/*
 * Checks how text is packed into fixed-size dstring fields, from UTF-16 by MakeDString and from
 * narrow text by MakeDString8. Expected fields are built by the local DString8 and DString16, and
 * the output field is filled with 0xEE beforehand so that bytes left unwritten can be told from
 * written zeros. The result is true only when the whole text fitted; a cut text still leaves a
 * valid shorter field. Texts of 256 characters or more leave the field zeroed, while missing
 * arguments leave it untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portable/TextConversion.h"
#include "udf/descriptors/DString.h"

namespace {

using Field = std::vector<unsigned char>;

// ECMA-167 1/7.2.12: compression identifier, the characters, zeros, and in the last byte the
// bytes used including the identifier.
Field DString8(size_t n, const std::string& characters) {
  Field field(n, 0);
  field[0] = 8;
  for (size_t i = 0; i < characters.size(); ++i) field[1 + i] = static_cast<unsigned char>(characters[i]);
  field[n - 1] = static_cast<unsigned char>(1 + characters.size());
  return field;
}

// Units are stored high byte first, and the last byte counts bytes, not characters: two units give
// 1 + 2 * 2 = 5.
Field DString16(size_t n, const std::vector<uint16_t>& units) {
  Field field(n, 0);
  field[0] = 16;
  for (size_t i = 0; i < units.size(); ++i) {
    field[1 + 2 * i] = static_cast<unsigned char>(units[i] >> 8);
    field[2 + 2 * i] = static_cast<unsigned char>(units[i]);
  }
  field[n - 1] = static_cast<unsigned char>(1 + 2 * units.size());
  return field;
}

// Turns each byte pair back into one unit, so a character above U+FFFF yields two entries, its
// surrogate pair.
std::vector<uint16_t> Units(const std::wstring& text) {
  const std::vector<unsigned char> bytes = WideToBigEndianUtf16(text);
  std::vector<uint16_t> units;
  for (size_t i = 0; i < bytes.size(); i += 2) units.push_back(static_cast<uint16_t>(bytes[i] << 8 | bytes[i + 1]));
  return units;
}

struct Made {
  bool complete;
  Field field;
};

Made Make(const std::wstring& name, size_t n, bool want8) {
  const std::vector<unsigned char> bytes = WideToBigEndianUtf16(name);
  // An empty name still comes as a buffer; only a missing one is refused.
  const unsigned char emptyName[2] = {};
  // data() of an empty vector may be null, which MakeDString would take for a missing text.
  const unsigned char* text = bytes.empty() ? emptyName : bytes.data();
  Made made{false, Field(n, 0xEE)};
  // The length is in 16-bit units, half the byte count.
  made.complete = udf::MakeDString(text, static_cast<uint32_t>(bytes.size() / 2),
                                   made.field.data(), static_cast<uint32_t>(n), want8);
  return made;
}

const std::wstring kTwenty = L"ABCDEFGHIJKLMNOPQRST";
// Becomes the surrogate pair 0xD83D, 0xDE00 in UTF-16.
const std::wstring kGrinning = L"\U0001F600";

TEST(MakeDString, WritesTheFormOfTheStandard) {
  // Of n bytes, the identifier and the length byte take two. A 32-byte field so holds 30
  // characters in 8-bit form or 15 units in 16-bit form, and a 128-byte field 63 units. want8 is
  // only a preference: a unit above 0xFF switches to the 16-bit form. An empty text, or one of
  // which nothing fits, gives all zeros without even a compression identifier; only the second
  // counts as incomplete.
  struct Case {
    const char* what;
    std::wstring name;
    size_t n;
    bool want8;
    bool complete;
    Field field;
  } cases[] = {
      {"20 characters, 16-bit", kTwenty, 32, false, false, DString16(32, Units(kTwenty.substr(0, 15)))},
      {"20 characters, 8-bit", kTwenty, 32, true, true, DString8(32, "ABCDEFGHIJKLMNOPQRST")},
      {"30 characters fill 8-bit", std::wstring(30, L'x'), 32, true, true, DString8(32, std::string(30, 'x'))},
      {"31 characters are cut", std::wstring(31, L'x'), 32, true, false, DString8(32, std::string(30, 'x'))},
      {"empty, 8-bit", L"", 32, true, true, Field(32, 0)},
      {"empty, 16-bit", L"", 32, false, true, Field(32, 0)},
      {"Latin-1 stays 8-bit", L"Caf\u00e9", 32, true, true, DString8(32, "Caf\xe9")},
      {"high byte set needs 16-bit", L"A\u0100", 32, true, true, DString16(32, {0x0041, 0x0100})},
      {"CJK needs 16-bit", L"\u4E2D\u6587", 32, true, true, DString16(32, {0x4E2D, 0x6587})},
      {"above U+FFFF, 16-bit", L"a" + kGrinning, 32, false, true, DString16(32, {0x0061, 0xD83D, 0xDE00})},
      {"above U+FFFF wants 16-bit", L"a" + kGrinning, 32, true, true, DString16(32, {0x0061, 0xD83D, 0xDE00})},
      // 15 units fit; the 15th would be the first half of a pair.
      {"a pair is not cut", std::wstring(14, L'x') + kGrinning, 32, false, false,
       DString16(32, Units(std::wstring(14, L'x')))},
      {"a pair that fits whole", std::wstring(13, L'x') + kGrinning, 32, false, true,
       DString16(32, Units(std::wstring(13, L'x') + kGrinning))},
      {"nothing fits", L"xy", 3, false, false, Field(3, 0)},
      {"128-byte field", std::wstring(127, L'v'), 128, false, false, DString16(128, Units(std::wstring(63, L'v')))},
  };
  for (const Case& c : cases) {
    const Made made = Make(c.name, c.n, c.want8);
    EXPECT_EQ(made.complete, c.complete) << c.what;
    EXPECT_EQ(made.field, c.field) << c.what;
  }
}

TEST(MakeDString, RefusesTextsOf256CharactersOrMore) {
  // 256 is the first refused length. The field is zeroed in that case, not filled with the part
  // that would fit.
  const Made refused = Make(std::wstring(256, L'z'), 64, true);
  EXPECT_FALSE(refused.complete);
  EXPECT_EQ(refused.field, Field(64, 0));
  const Made cut = Make(std::wstring(255, L'z'), 64, true);
  // One character fewer is accepted and cut to 64 - 2 = 62.
  EXPECT_EQ(cut.field, DString8(64, std::string(62, 'z')));
}

TEST(MakeDString, RefusesMissingArgumentsWithoutTouchingTheField) {
  const unsigned char text[] = {0, 'A'};
  Field field(8, 0xEE);
  EXPECT_FALSE(udf::MakeDString(nullptr, 1, field.data(), 8, true));
  EXPECT_FALSE(udf::MakeDString(text, 1, nullptr, 8, true));
  EXPECT_FALSE(udf::MakeDString(text, 1, field.data(), 0, true));
  // A size of 1 has no room for both the identifier and the length byte, and is refused like 0.
  EXPECT_FALSE(udf::MakeDString(text, 1, field.data(), 1, true));
  // One check after all four calls is enough, since a write by any of them would replace an 0xEE.
  EXPECT_EQ(field, Field(8, 0xEE));
}

TEST(MakeDString8, WritesTheNarrowText) {
  // The same limits as for 16-bit input: 8 bytes hold 6 characters and 128 hold 126. 255
  // characters are cut, 256 are refused with a zeroed field.
  struct Case {
    const char* what;
    std::string text;
    size_t n;
    bool complete;
    Field field;
  } cases[] = {
      {"volume set identifier", "453C645CBAC39BA3", 128, true, DString8(128, "453C645CBAC39BA3")},
      {"cut to the field", "ABCDEFGHIJ", 8, false, DString8(8, "ABCDEF")},
      {"empty", "", 128, true, Field(128, 0)},
      {"255 bytes are cut", std::string(255, 'q'), 128, false, DString8(128, std::string(126, 'q'))},
      {"256 bytes are refused", std::string(256, 'q'), 128, false, Field(128, 0)},
  };
  for (const Case& c : cases) {
    Field field(c.n, 0xEE);
    EXPECT_EQ(udf::MakeDString8(c.text.c_str(), field.data(), static_cast<uint32_t>(c.n)), c.complete) << c.what;
    EXPECT_EQ(field, c.field) << c.what;
  }
  Field field(8, 0xEE);
  EXPECT_FALSE(udf::MakeDString8(nullptr, field.data(), 8));
  EXPECT_FALSE(udf::MakeDString8("A", field.data(), 0));
  EXPECT_FALSE(udf::MakeDString8("A", nullptr, 8));
  // The refused calls must leave the fill as it was, unlike the refusal of an overlong text.
  EXPECT_EQ(field, Field(8, 0xEE));
}

TEST(NeedsSixteenBitDString, WhenAnyUnitHasAHighByte) {
  // U+00FF is the last value that fits 8 bits and U+0100 the first that does not. In the third and
  // fourth cases a single wide unit is enough, wherever it stands, and both halves of a surrogate
  // pair have a high byte.
  struct Case {
    std::wstring text;
    bool needs;
  } cases[] = {{L"", false}, {L"plain \u00ff", false}, {L"\u0100", true}, {L"x\u4E00", true}, {kGrinning, true}};
  for (const Case& c : cases) {
    const std::vector<unsigned char> bytes = WideToBigEndianUtf16(c.text);
    EXPECT_EQ(udf::NeedsSixteenBitDString(bytes.data(), static_cast<uint32_t>(bytes.size() / 2)), c.needs);
  }
}

}  // namespace
