/*
 * Checks the 512-byte boot record by fixed offsets, its sector address conversions and the label
 * that can replace its banner. Build returns a fresh record, SetBootLabel changes one in place,
 * and its text goes through the code page conversion tested last.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "iso9660/MasterBootRecord.h"

namespace {

// Reads up to the first zero byte, so the record must hold one after the offset.
std::string TextAt(const MasterBootRecord::Bytes& record, size_t offset) {
  return reinterpret_cast<const char*>(record.data() + offset);
}

TEST(MasterBootRecordTest, TheLoaderKeepsItsMessagesWhereTheBuilderWritesThem) {
  // The texts are packed: 30 characters from 64 put the zero byte at 94, and the next message
  // starts at 95.
  const MasterBootRecord::Bytes record = MasterBootRecord::Build();
  EXPECT_EQ(TextAt(record, 64), "Error loading operating system");
  EXPECT_EQ(TextAt(record, 95), "Missing operating system");
  EXPECT_EQ(TextAt(record, 232), "Vexa Boot-Loader V3.0\r\n\n");
  EXPECT_EQ(record[263], 0xAA);
  EXPECT_EQ(record[264], 0);
  // These 64 bytes are the four 16-byte partition entries, which Build leaves empty.
  for (size_t offset = 446; offset < 510; ++offset) EXPECT_EQ(record[offset], 0) << offset;
  EXPECT_EQ(record[510], 0x55);
  EXPECT_EQ(record[511], 0xAA);
  // A real-mode start: interrupts off first.
  EXPECT_EQ(record[0], 0xFA);
}

// The geometry uses its head and sector fields as counts per cylinder and per track. Sectors count
// from 1: with 64 heads and 32 sectors, block 22527 is 10 * 2048 + 63 * 32 + 31, so cylinder 10,
// head 63, sector 32. Encoded bytes run head, sector, cylinder; cylinder 300 (0x12C) leaves 0x2C
// in the last and adds 0x40 to sector 6, giving 0x46.
struct ChsCase {
  CHS geometry;
  uint64_t lba;
  CHS address;
  uint8_t encoded[3];
};

TEST(MasterBootRecordTest, AddressesConvertBothWaysAndEncodeInThreeBytes) {
  const ChsCase cases[] = {
      {{0, 64, 32}, 0, {0, 0, 1}, {0, 1, 0}},
      {{0, 64, 32}, 32, {0, 1, 1}, {1, 1, 0}},
      {{0, 64, 32}, 22527, {10, 63, 32}, {63, 32, 10}},
      {{0, 255, 63}, 63, {0, 1, 1}, {1, 1, 0}},
      // Cylinder 0x3FF: its bits 8 and 9 go to the sector byte's top bits.
      {{0, 255, 63}, (1023ull * 255 + 254) * 63 + 62, {1023, 254, 63}, {254, 0xFF, 0xFF}},
      {{0, 16, 63}, 1008 * 300 + 5, {300, 0, 6}, {0, 0x46, 0x2C}},
  };
  for (const ChsCase& test : cases) {
    const CHS address = MasterBootRecord::LBAToCHS(test.lba, test.geometry);
    EXPECT_EQ(address.cylinder, test.address.cylinder) << test.lba;
    EXPECT_EQ(address.head, test.address.head) << test.lba;
    EXPECT_EQ(address.sector, test.address.sector) << test.lba;
    EXPECT_EQ(MasterBootRecord::CHSToLBA(test.address, test.geometry), test.lba);
    uint8_t field[3] = {};
    MasterBootRecord::EncodeCHS(field, test.address);
    EXPECT_EQ(0, std::memcmp(field, test.encoded, 3)) << test.lba;
  }
  uint8_t beyond[3] = {};
  // A cylinder above 1023 does not fit ten bits, so the whole address becomes head 254, sector 63,
  // cylinder 1023; head 3 and sector 7 are dropped.
  MasterBootRecord::EncodeCHS(beyond, {5000, 3, 7});
  EXPECT_EQ(0, std::memcmp(beyond, "\xFE\xFF\xFF", 3));
}

TEST(MasterBootRecordTest, TheLabelReplacesTheBannerInCodePage437) {
  MasterBootRecord::Bytes record = MasterBootRecord::Build();
  MasterBootRecord::SetBootLabel(record, "Caf\xE9 \xC4\xD6\xDC \xDF");
  EXPECT_EQ(record[263], 0x55);
  EXPECT_EQ(TextAt(record, 264), "Caf\x82 \x8E\x99\x9A \xE1\r\n\n");

  MasterBootRecord::Bytes longLabel = MasterBootRecord::Build();
  MasterBootRecord::SetBootLabel(longLabel, std::string(100, 'x').c_str());
  // The cut at 80 characters keeps the text in its space: with the line ends and zero byte it
  // takes 84 bytes, from 264 up to 348.
  EXPECT_EQ(TextAt(longLabel, 264), std::string(80, 'x') + "\r\n\n");
  // The code after the label stays whole.
  EXPECT_EQ(std::memcmp(longLabel.data() + 348, MasterBootRecord::Build().data() + 348, 98), 0);
}

TEST(MasterBootRecordTest, OnlyTheListedLatin1LettersChange) {
  EXPECT_EQ(MasterBootRecord::Latin1ToCodePage437(0xE9), 0x82);
  EXPECT_EQ(MasterBootRecord::Latin1ToCodePage437(0xA7), 21);
  EXPECT_EQ(MasterBootRecord::Latin1ToCodePage437(0xFC), 0x81);
  for (int character : {0x41, 0x7F, 0xA0, 0xFF, 0xE3}) {
    EXPECT_EQ(MasterBootRecord::Latin1ToCodePage437(static_cast<uint8_t>(character)), character);
  }
}

}  // namespace
