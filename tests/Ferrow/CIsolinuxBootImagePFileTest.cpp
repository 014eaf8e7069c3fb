#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Ferrow/CIsolinuxBootImagePFile.h"
#include "support/MemoryFile.h"

namespace {

std::vector<uint8_t> Pattern(size_t bytes) {
  std::vector<uint8_t> data(bytes);
  for (size_t index = 0; index < bytes; ++index) data[index] = static_cast<uint8_t>(index * 13 + index / 256);
  return data;
}

// The sum written out word by word, independent of the file's block reads.
uint32_t ReferenceSum(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> padded(data);
  padded.resize((padded.size() + 3) / 4 * 4);
  uint32_t sum = 0;
  for (size_t offset = 64; offset < padded.size(); offset += 4) {
    sum += padded[offset] | padded[offset + 1] << 8 | padded[offset + 2] << 16 |
           static_cast<uint32_t>(padded[offset + 3]) << 24;
  }
  return sum;
}

uint32_t Word(const std::vector<uint8_t>& bytes, size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

std::vector<uint8_t> Contents(CIsolinuxBootImagePFile& file) {
  return std::vector<uint8_t>(file.GetData(), file.GetData() + file.CDynArray<unsigned char>::GetSize());
}

TEST(CIsolinuxBootImagePFileTest, TheChecksumCoversEveryWordFromByte64) {
  for (size_t bytes : {64u, 65u, 2047u, 2048u, 2100u, 4096u, 38912u}) {
    MemoryFile source(Pattern(bytes));
    CIsolinuxBootImagePFile file(&source);
    ASSERT_EQ(file.GetLastError(), 0u);
    ASSERT_EQ(file.Seek(kSeekBegin, 7), 0u);
    uint32_t sum = 1;
    ASSERT_TRUE(file.ComputeChecksum(&sum)) << bytes;
    EXPECT_EQ(sum, ReferenceSum(source.Bytes())) << bytes;
    uint64_t position = 0;
    file.GetPosition(&position);
    EXPECT_EQ(position, 7u);
  }
}

TEST(CIsolinuxBootImagePFileTest, TheTableNamesTheDiscTheFileItsLengthAndItsSum) {
  std::vector<uint8_t> data = Pattern(2100);
  MemoryFile source(data);
  CIsolinuxBootImagePFile file(&source);
  ASSERT_TRUE(file.PatchBootInfoTable(16, 0x1234));
  const std::vector<uint8_t> patched = Contents(file);
  ASSERT_EQ(patched.size(), data.size());
  EXPECT_EQ(Word(patched, 8), 16u);
  EXPECT_EQ(Word(patched, 12), 0x1234u);
  EXPECT_EQ(Word(patched, 16), 2100u);
  EXPECT_EQ(Word(patched, 20), ReferenceSum(data));
  // The reserved words up to the checksum's start are cleared; nothing else changes.
  for (size_t offset = 24; offset < 64; ++offset) EXPECT_EQ(patched[offset], 0) << offset;
  EXPECT_TRUE(std::equal(patched.begin(), patched.begin() + 8, data.begin()));
  EXPECT_TRUE(std::equal(patched.begin() + 64, patched.end(), data.begin() + 64));
  // Patching again changes nothing: the table lies outside the sum.
  ASSERT_TRUE(file.PatchBootInfoTable(16, 0x1234));
  EXPECT_EQ(Contents(file), patched);
}

TEST(CIsolinuxBootImagePFileTest, AFileTooShortOrUnreadableGetsNoTable) {
  MemoryFile shortSource(Pattern(40));
  CIsolinuxBootImagePFile shortFile(&shortSource);
  EXPECT_FALSE(shortFile.PatchBootInfoTable(16, 20));
  MemoryFile failing(Pattern(4096));
  failing.failReadsFrom = 1000;
  failing.readError = 23;
  CIsolinuxBootImagePFile unread(&failing);
  EXPECT_NE(unread.GetLastError(), 0u);
  EXPECT_FALSE(unread.PatchBootInfoTable(16, 20));
}

struct StartCase {
  std::vector<uint8_t> start;
  bool isolinux;
};

TEST(CIsolinuxBootImagePFileTest, IsolinuxIsKnownByItsFarJumpIntoTheLoadedSector) {
  const StartCase cases[] = {
      {{0xFA, 0xEA, 0x40, 0x7C, 0, 0, 0x90}, true},
      {{0xFA, 0xEA, 0x6C, 0x7C, 0, 0, 0x90}, true},
      {{0xFA, 0xEA, 0x6C, 0x7C, 0, 0x10}, false},
      {{0xFA, 0xEA, 0x6C, 0x7D, 0, 0, 0x90}, false},
      {{0xEB, 0x3C, 0x90, 0x4D, 0x53, 0x44}, false},
      {{0xFA, 0xEA, 0x40}, false},
  };
  for (const StartCase& test : cases) {
    MemoryFile file(test.start);
    ASSERT_EQ(file.Seek(kSeekBegin, 2), 0u);
    EXPECT_EQ(IsIsolinuxBootFile(&file), test.isolinux);
    uint64_t position = 0;
    file.GetPosition(&position);
    EXPECT_EQ(position, 2u);
  }
  EXPECT_FALSE(IsIsolinuxBootFile(nullptr));
}

}  // namespace
