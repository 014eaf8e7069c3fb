/*
 * Builds boot image items from in-memory host files and checks the bytes they deliver. Media types
 * 0 to 3 hand out the host file unchanged, while type 4 puts a partition record and a gap before
 * it and pads it with zeros to the end of a cylinder. The tests build an item, look at its build
 * status and then read the data through a file object that the item makes. Errors go to a list
 * shared by the whole process, which is emptied around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Ferrow/CMemPFile.h"
#include "Ferrow/NullPFile.h"
#include "iso9660/CBootImageItem.h"
#include "support/ErrorEntries.h"
#include "support/MemoryFile.h"
#include "udfgen/BootSectorOverlay.h"
#include "udfgen/CFileSystemNameBuffer.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

// Only the media type at byte 1 varies between the tests; it decides whether the host file is
// delivered as it is (0 to 3) or wrapped in a hard disk (4).
std::vector<uint8_t> Entry(uint8_t mediaType) {
  std::vector<uint8_t> entry(32);
  entry[0] = 0x88;
  entry[1] = mediaType;
  return entry;
}

// The caller owns the file object that GetDataFile returns, so it is closed and then deleted here.
// The single read must deliver exactly GetDataSize bytes, which ties the announced size to the
// real data.
std::vector<uint8_t> ReadAll(CBootImageItem& item) {
  std::unique_ptr<PFile> data(item.GetDataFile());
  std::vector<uint8_t> bytes(static_cast<size_t>(item.GetDataSize()));
  uint32_t read = 0;
  EXPECT_EQ(data->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), 0u);
  EXPECT_EQ(read, bytes.size());
  EXPECT_EQ(data->Close(), 0u);
  return bytes;
}

// A FAT boot sector of the given type name ("FAT12", "FAT16" at 54, or "FAT32" at 82), the
// rest of the file a counting pattern.
std::vector<uint8_t> FatImage(size_t bytes, const char* type) {
  // The image needs at least 512 bytes, since the signature is written at 510 and 511 whatever the
  // size.
  std::vector<uint8_t> image(bytes);
  for (size_t index = 0; index < bytes; ++index) image[index] = static_cast<uint8_t>(index * 7 + 1);
  // Bytes 24 to 31 are the geometry fields that a hard disk build patches: sectors per track,
  // heads and the partition's first sector. Zeros here make sure that the values found later come
  // from the build.
  std::memset(image.data() + 24, 0, 8);
  if (std::strcmp(type, "FAT32") == 0) {
    // Only one of the two places may hold a type name, so the other is blanked; otherwise the
    // counting pattern would remain there.
    std::memset(image.data() + 54, ' ', 8);
    std::memcpy(image.data() + 82, "FAT32   ", 8);
  } else {
    std::memcpy(image.data() + 54, type, std::strlen(type));
    std::memset(image.data() + 82, 0, 8);
  }
  image[510] = 0x55;
  image[511] = 0xAA;
  return image;
}

uint32_t Word(const std::vector<uint8_t>& bytes, size_t offset) {
  // Little-endian. The top byte is widened to unsigned before the shift, as 0x80 or more shifted
  // by 24 would not fit a signed int.
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

class CBootImageItemTest : public ::testing::Test {
 protected:
  // Entries left by an earlier test would spoil the checks that the list is empty or holds exactly
  // one error.
  void SetUp() override { ERRMyList()->RemoveAll(); }
  void TearDown() override { ERRMyList()->RemoveAll(); }
};

TEST_F(CBootImageItemTest, NoEmulationAndFloppyImagesAreTheHostFile) {
  for (uint8_t media : {0, 1, 2, 3}) {
    MemoryFile host(FatImage(3000, "FAT12"));
    const std::vector<uint8_t> entry = Entry(media);
    auto item = CBootImageItem::Build(&host, entry.data(), nullptr, nullptr);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetBuildStatus(), 0);
    EXPECT_EQ(item->GetDataSize(), 3000);
    EXPECT_EQ(ReadAll(*item), host.Bytes()) << int{media};
    // Closing a read leaves the image readable again.
    EXPECT_EQ(ReadAll(*item), host.Bytes());
  }
}

// The cylinder count is (first + file sectors) / (heads * sectors) + 1, with the file's sectors
// rounded up. For 10 MiB that is (32 + 20480) / 2048 + 1 = 11. The FAT32 case fills 32 + 2016 =
// 2048 sectors exactly and still gets a second cylinder.
struct DiskCase {
  const char* type;
  uint64_t fileBytes;
  uint8_t partitionType;
  uint32_t heads, sectors, first, cylinders;
};

TEST_F(CBootImageItemTest, AHardDiskImageEndsWithItsPartitionsLastCylinder) {
  const DiskCase cases[] = {
      // 10 MiB: 64 heads of 32 sectors; the partition ends at sector 22527.
      {"FAT16", 10u << 20, 4, 64, 32, 32, 11},
      {"FAT12", 1000, 1, 64, 32, 32, 1},
      {"FAT32", 2048 * 512 - 32 * 512, 11, 64, 32, 32, 2},
  };
  for (const DiskCase& test : cases) {
    MemoryFile host(FatImage(test.fileBytes, test.type));
    const std::vector<uint8_t> entry = Entry(4);
    auto item = CBootImageItem::Build(&host, entry.data(), nullptr, nullptr);
    ASSERT_EQ(item->GetBuildStatus(), 0) << test.type;
    EXPECT_EQ(item->GetPartitionType(), test.partitionType);
    const std::vector<uint8_t> disk = ReadAll(*item);
    const uint64_t cylinderSectors = uint64_t{test.heads} * test.sectors;
    const uint64_t lastSector = test.cylinders * cylinderSectors - 1;
    EXPECT_EQ(disk.size(), (lastSector + 1) * 512) << test.type;
    const uint8_t* entry0 = disk.data() + 446;
    EXPECT_EQ(entry0[0], 0x80);
    EXPECT_EQ(entry0[4], test.partitionType);
    EXPECT_EQ(Word(disk, 446 + 8), test.first);
    EXPECT_EQ(Word(disk, 446 + 12), lastSector - test.first + 1);
    const uint32_t lastCylinder = test.cylinders - 1;
    EXPECT_EQ(entry0[5], test.heads - 1);
    // The partition record packs the end sector into the low six bits and bits 8 and 9 of the
    // cylinder into the top two; the cylinder's low byte follows in the next field. Cylinder 10
    // with 32 sectors gives 32 and 10.
    EXPECT_EQ(entry0[6], (test.sectors & 0x3F) | ((lastCylinder >> 2) & 0xC0));
    EXPECT_EQ(entry0[7], lastCylinder & 0xFF);
    EXPECT_EQ(disk[510], 0x55);
    EXPECT_EQ(disk[511], 0xAA);
    // The gap before the partition is zero; the partition is the file with its geometry fields
    // patched; the rest up to the end is zero.
    for (size_t index = 512; index < test.first * 512; ++index) ASSERT_EQ(disk[index], 0) << index;
    const uint8_t* partition = disk.data() + test.first * 512;
    EXPECT_EQ(partition[24] | partition[25] << 8, test.sectors);
    EXPECT_EQ(partition[26] | partition[27] << 8, test.heads);
    EXPECT_EQ(Word(disk, test.first * 512 + 28), test.first);
    // The comparison starts at 32, behind the patched fields, because the host's own bytes keep
    // their zeros there.
    EXPECT_EQ(0, std::memcmp(partition + 32, host.Bytes().data() + 32, test.fileBytes - 32)) << test.type;
    for (size_t index = test.first * 512 + test.fileBytes; index < disk.size(); ++index) ASSERT_EQ(disk[index], 0);
    EXPECT_TRUE(ErrorEntries(*ERRMyList()).empty());
  }
}

TEST_F(CBootImageItemTest, ALargeDiskTakesTheLargerGeometry) {
  // 2 GiB of zeros: more than 1023 cylinders of 64 x 32, and no file system the builder knows.
  NullPFile host(2ull << 30);
  const std::vector<uint8_t> entry = Entry(4);
  auto item = CBootImageItem::Build(&host, entry.data(), nullptr, nullptr);
  ASSERT_EQ(item->GetBuildStatus(), 0);
  std::unique_ptr<PFile> data(item->GetDataFile());
  std::vector<uint8_t> record(512);
  uint32_t read = 0;
  ASSERT_EQ(data->Read(record.data(), 512, &read), 0u);
  EXPECT_EQ(Word(record, 446 + 8), 63u);
  EXPECT_EQ(record[446 + 5], 254);
  EXPECT_EQ(record[446 + 6] & 0x3F, 63);
  EXPECT_EQ(record[446 + 4], 0);
  // 4194304 is 2 GiB in sectors of 512 bytes, and 63 are skipped before the partition. 4194367 /
  // 16065 is 261, so the disk has 262 cylinders.
  const uint64_t cylinders = (63 + 4194304) / (255 * 63) + 1;
  EXPECT_EQ(static_cast<uint64_t>(item->GetDataSize()), cylinders * 255 * 63 * 512);
  // The unknown file system is said, not fatal.
  const auto errors = ErrorEntries(*ERRMyList());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code, -10);
  EXPECT_EQ(errors[0].line, 226);
}

TEST_F(CBootImageItemTest, TheLabelAndTheOverlayGoIntoTheRecord) {
  MemoryFile host(FatImage(4096, "FAT12"));
  const std::vector<uint8_t> entry = Entry(4);
  const uint8_t overlayBytes[] = {1, 2, 3, 4, 5, 6};
  // Six bytes at 508 reach two past the 512-byte record. The four that fit also replace the 0x55
  // 0xAA signature, so the overlay has to be applied after it is written.
  const BootSectorOverlay overlay{508, overlayBytes, sizeof overlayBytes};
  auto item = CBootImageItem::Build(&host, entry.data(), "Disc \xE9", &overlay);
  const std::vector<uint8_t> disk = ReadAll(*item);
  EXPECT_EQ(disk[263], 0x55);
  // The label is converted from Latin-1 to the DOS code page, where the e with acute accent is
  // 0x82 instead of 0xE9. The string is read up to the first zero byte, so this checks its
  // termination as well.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(disk.data() + 264)), "Disc \x82\r\n\n");
  // Only what fits in the record is laid over it.
  EXPECT_EQ(0, std::memcmp(disk.data() + 508, overlayBytes, 4));
  EXPECT_EQ(disk[512], 0);
}

// Build returns an item even when it fails, so a caller has to ask for the status and cannot rely
// on a null pointer. An empty host file fails for a plain image too, not only for a hard disk.
TEST_F(CBootImageItemTest, AFailedBuildIsKeptAsItsStatus) {
  const std::vector<uint8_t> disk = Entry(4);
  const std::vector<uint8_t> plain = Entry(0);
  MemoryFile unreadable(FatImage(4096, "FAT16"));
  unreadable.failReadsFrom = 0;
  unreadable.readError = 5;
  MemoryFile tooShort(std::vector<uint8_t>(100));
  MemoryFile empty(std::vector<uint8_t>{});
  struct Case {
    const char* name;
    PFile* host;
    const std::vector<uint8_t>* entry;
  } cases[] = {
      {"no host file", nullptr, &plain},
      {"an unreadable boot sector", &unreadable, &disk},
      {"a disk shorter than its boot sector", &tooShort, &disk},
      {"an empty file", &empty, &plain},
  };
  for (const Case& test : cases) {
    auto item = CBootImageItem::Build(test.host, test.entry->data(), nullptr, nullptr);
    ASSERT_TRUE(item) << test.name;
    EXPECT_EQ(item->GetBuildStatus(), CBootImageItem::kFileOperationFailed) << test.name;
  }
}

TEST_F(CBootImageItemTest, TheItemIsAHiddenFileNamedBootImage) {
  MemoryFile host(std::vector<uint8_t>(5000, 9));
  const std::vector<uint8_t> entry = Entry(0);
  auto item = CBootImageItem::Build(&host, entry.data(), nullptr, nullptr);
  CFileSystemNameBuffer* iso = item->GetNameBuffer(0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(iso->GetData()), iso->GetLength()), "BOOTIMAG");
  CFileSystemNameBuffer* joliet = item->GetNameBuffer(1);
  // Eight characters of two bytes each with the high byte first, so the 'B' is at index 1.
  EXPECT_EQ(joliet->GetLength(), 16u);
  EXPECT_EQ(joliet->GetData()[1], 'B');
  EXPECT_EQ(item->GetNameBuffer(2), nullptr);
  EXPECT_EQ(item->GetAttributes(), CFileSystemItem::kHiddenAttribute);
  EXPECT_EQ(item->IsKindOf(CBootImageItem::kTypeId), 1);
  EXPECT_EQ(item->IsKindOf(CISO9660Item::kTypeId), 0);
  EXPECT_EQ(item->GetFileItem(), item.get());
  EXPECT_EQ(item->GetSize(), 0);
  EXPECT_EQ(item->IsSmallImage(), 1);
  // A copy reads the same data after the item it came from is gone.
  auto copy = std::make_unique<CBootImageItem>(*item);
  // Whatever the copy still borrowed from the first item would dangle from here on. The host file
  // stays alive, as the copy goes on reading from it.
  item.reset();
  EXPECT_EQ(ReadAll(*copy), host.Bytes());
}

}  // namespace
