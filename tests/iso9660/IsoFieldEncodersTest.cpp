/*
 * Checks the bytes that the ISO 9660 field writers produce against literal values, and the text of
 * one generator error. Volume text takes two steps in order: MakeDCharacters rewrites a buffer in
 * place, then PutPaddedText copies it into a fixed field that has no terminator. Out-of-range
 * input is expected to be clamped or cut rather than refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "iso9660/CISO9660GeneratorError.h"
#include "iso9660/IsoFieldEncoders.h"
#include "udfgen/CConstFileSystemNameBuffer.h"

namespace {

std::string Text(const uint8_t* bytes, size_t length) { return std::string(reinterpret_cast<const char*>(bytes), length); }

TEST(IsoFieldEncodersTest, VolumeIdentifiersBecomeDCharactersWithinTheirField) {
  char identifier[34];
  // Ten bytes are the nine characters and their zero byte, which ends the text; the field then
  // needs 32 - 9 = 23 spaces.
  std::memcpy(identifier, "my disc 7", 10);
  MakeDCharacters(identifier, 34);
  uint8_t field[32];
  PutPaddedText(field, identifier, 32);
  EXPECT_EQ(Text(field, 32), "MY_DISC_7" + std::string(23, ' '));

  // A text without its zero byte stays inside its field.
  char unterminated[34 + 4];
  std::memset(unterminated, 'a', sizeof unterminated);
  MakeDCharacters(unterminated, 34);
  EXPECT_EQ(std::string(unterminated, 34), std::string(34, 'A'));
  EXPECT_EQ(unterminated[34], 'a');
  PutPaddedText(field, unterminated, 32);
  EXPECT_EQ(Text(field, 32), std::string(32, 'A'));
}

TEST(IsoFieldEncodersTest, DatesAreUnsetOrBoundedToTheirFields) {
  // Times start with seconds, minutes, hours, day, zero-based month and years since 1900, so month
  // 0 prints 01 and year 124 prints 2024. The case with month -1 gives sixteen zero digits and
  // drops its offset of 4. Offsets are held within -48 to 52.
  struct Case {
    ISOCalendarTime time;
    int8_t offset;
    std::string expected;
    uint8_t expectedOffset;
  } cases[] = {
      {{0, 0, 0, 0, -1, 0, 0, 0, 0}, 4, "0000000000000000", 0},
      {{5, 4, 3, 2, 0, 124, 0, 0, 0}, 4, "2024010203040500", 4},
      {{99, 99, 99, 99, 99, 9999, 0, 0, 0}, 127, "9999123123595900", 52},
      {{-5, -5, -5, -5, 0, -2000, 0, 0, 0}, -100, "0000010100000000", static_cast<uint8_t>(-48)},
  };
  for (const Case& each : cases) {
    uint8_t field[18] = {};
    field[17] = 0xEE;
    PutDecDateTime(field, each.time, each.offset);
    EXPECT_EQ(Text(field, 16), each.expected);
    EXPECT_EQ(field[16], each.expectedOffset);
    EXPECT_EQ(field[17], 0xEE) << "nothing past the field";
  }
  uint8_t record[7];
  // The short form stores years since 1900 in one byte, so 400 stops at 255, and month index 20
  // becomes 12.
  PutShortDateTime(record, {70, 70, 30, 40, 20, 400, 0, 0, 0}, 0);
  EXPECT_EQ(std::vector<uint8_t>(record, record + 7), (std::vector<uint8_t>{255, 12, 31, 23, 59, 59, 0}));
}

TEST(IsoFieldEncodersTest, JolietTextsArePaddedWithUcs2Spaces) {
  const uint8_t name[] = {0, 'a', 0, 'b', 0, 'c', 0, 'd', 0, 'e'};
  CConstFileSystemNameBuffer buffer(name, 10, 1);
  uint8_t field[32];
  EXPECT_EQ(PutJolietText(field, &buffer, 32), 10u);
  for (int index = 10; index < 30; index += 2) {
    EXPECT_EQ(field[index], 0);
    EXPECT_EQ(field[index + 1], 0x20) << index;
  }
  // The field starts uninitialised, so these zeros come from the call: the spaces end at byte 29
  // and the last pair stays zero.
  EXPECT_EQ(field[30], 0);
  EXPECT_EQ(field[31], 0);
}

TEST(IsoFieldEncodersTest, BothEndianFields) {
  uint8_t field[8];
  PutBothEndian32(field, 0x01020304);
  EXPECT_EQ(std::vector<uint8_t>(field, field + 8), (std::vector<uint8_t>{4, 3, 2, 1, 1, 2, 3, 4}));
  PutBothEndian16(field, 0x0102);
  EXPECT_EQ(std::vector<uint8_t>(field, field + 4), (std::vector<uint8_t>{2, 1, 1, 2}));
  // The 16-bit write replaced bytes 0 to 3, so bytes 4 to 7 still hold the big-endian half of the
  // 32-bit value.
  EXPECT_EQ(ReadBigEndian32(field + 4 - 4 + 4), 0x01020304u);
}

TEST(CISO9660GeneratorErrorTest, DescriptionLinesOfErrorsWithItems) {
  CISO9660GeneratorDummyFirstWriteAddrError address(L"Ferrow", 3351, 26);
  wchar_t buffer[64];
  address.GetDescriptionLine(0, 1, buffer, 64);
  EXPECT_EQ(std::wstring(buffer), L"First writeable address = 26 (0x0000001A)");
  EXPECT_FALSE(address.Fatal());
  EXPECT_EQ(std::wstring(address.GetSource()), L"ISO9660GEN");
  // The buffer still holds the line from above, so its empty text shows that a null item clears
  // it.
  EXPECT_EQ(DescribeErrorItem(buffer, 4, nullptr), 0u);
  EXPECT_EQ(buffer[0], 0);
}

}  // namespace
