/*
 * Covers the rules that decide how a name is stored: whether its text needs 16 bits, whether it
 * stays plain in a given mode, and whether it fits 8-bit characters. The texts are mostly
 * big-endian 16-bit units made by BigEndian, and a character counts as wide by its high byte.
 */
#include <gtest/gtest.h>

#include <vector>

#include "udf/descriptors/NameRules.h"
#include "udf/descriptors/RevisionFields.h"
#include "udfgen/CConstFileSystemNameBuffer.h"

namespace {

using namespace udf;

std::vector<unsigned char> BigEndian(std::initializer_list<uint16_t> units) {
  std::vector<unsigned char> bytes;
  for (uint16_t unit : units) {
    bytes.push_back(static_cast<unsigned char>(unit >> 8));
    bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
  }
  return bytes;
}

// A character needs 16 bits exactly when its high byte is set: U+0100 and the CJK range do,
// Latin-1 does not, and neither does anything after the first zero character.
TEST(NameRules, WideCharactersHaveAHighByte) {
  struct Case {
    std::vector<unsigned char> text;
    bool wide;
  } cases[] = {
      {BigEndian({'D', 'V', 'D'}), false},  {BigEndian({0x00E9, 0x00FF}), false},
      {BigEndian({'A', 0x0100}), true},     {BigEndian({0x3000}), true},
      {BigEndian({0x4E00}), true},          {BigEndian({0x0141}), true},
      {BigEndian({0xFF00}), true},          {BigEndian({0xD83D, 0xDE00}), true},
      {BigEndian({'A', 0, 0x4E00}), false}, {BigEndian({}), false},
      {{0x00, 'A', 0x4E}, false},
  };
  // The last row has an odd length: its 0x4E would be a high byte if the half unit counted, but it
  // must be ignored.
  for (const Case& c : cases) {
    EXPECT_EQ(HasWideCharacters(c.text.data(), static_cast<uint32_t>(c.text.size())), c.wide)
        << testing::PrintToString(c.text);
  }
  // A null text has no wide characters, even with a length of 8.
  EXPECT_FALSE(HasWideCharacters(nullptr, 8));
}

TEST(NameRules, OnlyDvdVideoModesKeepPlainNames) {
  const auto narrow = BigEndian({'V', 'I', 'D', 'E', 'O'});
  const auto wide = BigEndian({'V', 0x4E00});
  const auto latinExtended = BigEndian({'V', 0x0100});
  const auto ideographicSpace = BigEndian({'V', 0x3000});
  // Each row points at one of the vectors above, which therefore have to outlive the table. A
  // plain name needs both a DVD mode and a text without high bytes, and allowUnicode does not
  // rescue a wide one: 'V', 0x4E00 in kModeDVDPlusVR with true still gives false.
  struct Case {
    const std::vector<unsigned char>* text;
    uint32_t mode;
    bool allowUnicode;
    bool plain;
  } cases[] = {{&narrow, kModeNone, false, false},     {&narrow, kModeBD_VIDEO, false, false},
               {&wide, kModeDVDVideo, false, false},   {&wide, kModeDVDPlusVR, true, false},
               {&narrow, kModeDVDMinusVR, true, true}, {&wide, kModePseudoOverWrite, true, false},
               {&narrow, kModeDVDVideo, false, true},  {&latinExtended, kModeDVDVideo, false, false},
               {&ideographicSpace, kModeDVDMinusVR, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(KeepsPlainName(c.text->data(), static_cast<uint32_t>(c.text->size()), c.mode,
                             c.allowUnicode),
              c.plain)
        << c.mode << " " << c.allowUnicode;
  }
}

TEST(NameRules, BigEndianNamesFitEightBitWhenEveryHighByteIsZero) {
  const auto latin = BigEndian({'F', 0x00E9, 'E'});
  const auto cjk = BigEndian({'F', 0x4E00});
  CConstFileSystemNameBuffer latinName(latin.data(), static_cast<uint32_t>(latin.size()), 1);
  CConstFileSystemNameBuffer cjkName(cjk.data(), static_cast<uint32_t>(cjk.size()), 1);
  CConstFileSystemNameBuffer narrowName("README.TXT");
  EXPECT_TRUE(NameFitsEightBit(&latinName, false));
  EXPECT_FALSE(NameFitsEightBit(&cjkName, true));
  EXPECT_TRUE(NameFitsEightBit(&narrowName, true));
  // For this narrow name the second argument decides, while the two 16-bit names are judged by
  // their bytes: 0x4E rules out the second even with true.
  EXPECT_FALSE(NameFitsEightBit(&narrowName, false));
}

}  // namespace
