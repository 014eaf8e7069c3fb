/*
 * Lays out small images with El Torito boot data and checks the bytes that come out. A test fills
 * a BootCompilation, passes it to CISOTransferItem::Init, which makes the layout or fails, and
 * then streams the image to a file and reads it back. The checks follow the pointers as firmware
 * would: the boot record in sector 17 names the catalogue, and the catalogue names the boot
 * image's load sector. Failures are read from the process-wide error list, which the fixture
 * empties around each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Ferrow/CIsolinuxBootImagePFile.h"
#include "iso9660/CISOTransferItem.h"
#include "support/ErrorEntries.h"
#include "support/IsoFolderCompilation.h"
#include "support/IsoImageRun.h"
#include "support/MemoryFile.h"
#include "support/TemporaryFolder.h"
#include "udfgen/CDummyProgress.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

namespace fs = std::filesystem;

// A compilation of a small folder with a boot file in memory and a catalogue of its making.
class BootCompilation : public IsoFolderCompilation {
 public:
  // Fills in the few catalogue bytes the tests need: the validation entry's header at 0 and the
  // initial entry at 32, marked bootable with 0x88, with its media type at 33 and a sector count
  // of 1 at 38. The load sector at 40 stays zero here, because the layout has to supply it.
  BootCompilation(const fs::path& folder, std::vector<uint8_t> bootFile, uint8_t mediaType)
      : IsoFolderCompilation(folder, IsoImageOptions{}), bootFile(std::move(bootFile)) {
    catalogue[0] = 1;
    catalogue[32] = 0x88;
    catalogue[33] = mediaType;
    catalogue[38] = 1;
  }

  // A null answer means there is no catalogue; the layout then places neither a catalogue sector
  // nor a boot image.
  const uint8_t* GetBootCatalogueTemplate() override { return withCatalogue ? catalogue.data() : nullptr; }
  PFile* GetBootImageFile() override { return &bootFile; }
  CIsolinuxBootImagePFile* GetIsolinuxBootFile() override { return isolinux.get(); }
  const uint8_t* GetBootRecordData(uint32_t* length) override {
    *length = static_cast<uint32_t>(recordData.size());
    return recordData.empty() ? nullptr : recordData.data();
  }

  // The members are public so that a test can change them after construction, but it must do so
  // before Init, which lays out the image from them.
  MemoryFile bootFile;
  std::array<uint8_t, 2048> catalogue{};
  bool withCatalogue = true;
  std::unique_ptr<CIsolinuxBootImagePFile> isolinux;
  std::vector<uint8_t> recordData;
};

// Since 31 is odd, the bytes run through all 256 values before repeating, so a shifted or zeroed
// part of a boot file shows up in a comparison.
std::vector<uint8_t> Pattern(size_t bytes, uint8_t seed) {
  std::vector<uint8_t> data(bytes);
  for (size_t index = 0; index < bytes; ++index) data[index] = static_cast<uint8_t>(index * 31 + seed);
  return data;
}

// Reads a little-endian 32-bit value. The top byte is cast before its shift because a value of
// 0x80 or more would not fit a signed int once shifted by 24.
uint32_t Word(const uint8_t* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

class ElToritoLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ERRMyList()->RemoveAll();
    fs::create_directories(Folder());
    std::ofstream(Folder() / "a.txt") << "first file\n";
  }
  void TearDown() override { ERRMyList()->RemoveAll(); }

  fs::path Folder() const { return fs::path(m_temporary.Path()) / "tree"; }

  // The image's bytes, streamed as a host reads them.
  std::vector<uint8_t> Image(CISOTransferItem& item) {
    // The image is written beside the source folder, not inside it, so it can never become part of
    // the tree being compiled.
    const fs::path path = fs::path(m_temporary.Path()) / "image.iso";
    // A fatal ASSERT cannot be used here, since it returns without a value and this function
    // returns a vector.
    EXPECT_GT(StreamImageToFile(item, path.string()), 0);
    std::ifstream stream(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  }

  std::vector<ErrorEntry> Errors() const { return ErrorEntries(*ERRMyList()); }

  TemporaryFolder m_temporary;
  CDummyProgress m_progress;
};

TEST_F(ElToritoLayoutTest, TheBootImageFollowsTheMetaDataAndTheCataloguePointsAtIt) {
  const std::vector<uint8_t> boot = Pattern(5000, 3);
  BootCompilation compilation(Folder(), boot, 0);
  // A final section of one entry rides along; bytes after it stay out of the catalogue.
  compilation.catalogue[64] = 0x91;
  // The section header at 64 announces one entry, which fills bytes 96 to 127. Byte 200 therefore
  // lies behind the last entry and must come out as zero.
  compilation.catalogue[66] = 1;
  compilation.catalogue[96] = 0x88;
  compilation.catalogue[200] = 0xEE;
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
  const std::vector<uint8_t> image = Image(item);
  // Descriptors start at sector 16, so the boot record right after the primary one is in 17, the
  // terminator in 18, the catalogue in 19 and the directories from 20.
  const uint8_t* record = image.data() + 17 * 2048;
  EXPECT_EQ(record[0], 0);
  EXPECT_EQ(std::memcmp(record + 1, "CD001\1EL TORITO SPECIFICATION", 29), 0);
  EXPECT_EQ(image[18 * 2048], 0xFF) << "the terminator follows the boot record";
  const uint32_t catalogueSector = Word(record + 71);
  EXPECT_EQ(catalogueSector, 19u);
  EXPECT_EQ(item.GetDirectoryStart(), 20u);
  const uint8_t* catalogue = image.data() + catalogueSector * 2048;
  const uint32_t loadSector = Word(catalogue + 40);
  EXPECT_EQ(loadSector, item.GetMetaDataEnd());
  EXPECT_EQ(catalogue[36], 6);
  EXPECT_EQ(catalogue[96], 0x88);
  EXPECT_EQ(catalogue[200], 0);
  EXPECT_EQ(std::memcmp(image.data() + uint64_t{loadSector} * 2048, boot.data(), boot.size()), 0);
  // The 5000 bytes of the boot file need three sectors, and the rest up to 6144 must be zero
  // rather than leftover buffer contents.
  for (size_t index = boot.size(); index < 3 * 2048; ++index) ASSERT_EQ(image[loadSector * 2048 + index], 0);
  // The first file comes after the boot image's three sectors.
  EXPECT_EQ(compilation.Files().front()->GetStartSector(), loadSector + 3);
  EXPECT_EQ(item.GetBootImageItem()->GetStartSector(), loadSector);
}

TEST_F(ElToritoLayoutTest, TheIsolinuxTableNamesThePrimaryDescriptorAndTheLoadSector) {
  const std::vector<uint8_t> loader = Pattern(6000, 9);
  // The image is made from the same memory file whose table the writer fills.
  class IsolinuxCompilation : public BootCompilation {
   public:
    using BootCompilation::BootCompilation;
    // Overrides the base's answer so that the image's sectors are read through the object that
    // carries the table.
    PFile* GetBootImageFile() override { return isolinux.get(); }
  } isolinuxCompilation(Folder(), {}, 0);
  MemoryFile source(loader);
  isolinuxCompilation.isolinux = std::make_unique<CIsolinuxBootImagePFile>(&source);
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &isolinuxCompilation, nullptr), 0);
  const std::vector<uint8_t> image = Image(item);
  const uint32_t loadSector = Word(image.data() + 19 * 2048 + 40);
  // The table starts 8 bytes into the boot file and holds four words: the primary descriptor's
  // sector, the file's own sector, its length and a checksum.
  const uint8_t* table = image.data() + uint64_t{loadSector} * 2048 + 8;
  EXPECT_EQ(Word(table), 16u);
  EXPECT_EQ(Word(table + 4), loadSector);
  EXPECT_EQ(Word(table + 8), 6000u);
  uint32_t sum = 0;
  // The sum starts at 64, behind the table, so filling the table does not change it. From there
  // 5936 bytes remain, exactly 1484 words, and no partial word needs handling.
  for (size_t offset = 64; offset < 6000; offset += 4) sum += Word(loader.data() + offset);
  EXPECT_EQ(Word(table + 12), sum);
}

TEST_F(ElToritoLayoutTest, AHardDiskCatalogueNamesThePartitionsType) {
  std::vector<uint8_t> fat(64 * 1024);
  // The boot file carries only this file system name. Its bytes at 450 and 510 are zero, so the
  // partition type and the 0x55 found there in the image come from the layout.
  std::memcpy(fat.data() + 54, "FAT12   ", 8);
  BootCompilation compilation(Folder(), fat, 4);
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
  const std::vector<uint8_t> image = Image(item);
  EXPECT_EQ(image[19 * 2048 + 36], 1);
  const uint32_t loadSector = Word(image.data() + 19 * 2048 + 40);
  EXPECT_EQ(image[loadSector * 2048 + 446 + 4], 1);
  EXPECT_EQ(image[loadSector * 2048 + 510], 0x55);
}

TEST_F(ElToritoLayoutTest, BootRecordDataWithoutACatalogueFillsOneSector) {
  BootCompilation compilation(Folder(), {}, 0);
  compilation.withCatalogue = false;
  // The data is longer than a sector on purpose: only its first 2048 bytes are compared, and the
  // directories start at 19, one sector earlier than with a catalogue.
  compilation.recordData = Pattern(3000, 1);
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
  const std::vector<uint8_t> image = Image(item);
  EXPECT_EQ(std::memcmp(image.data() + 17 * 2048, compilation.recordData.data(), 2048), 0);
  EXPECT_EQ(item.GetDirectoryStart(), 19u);
  EXPECT_EQ(item.GetBootImageItem(), nullptr);
}

TEST_F(ElToritoLayoutTest, ABootThatCannotBeMadeFailsTheLayoutWithItsReason) {
  struct Case {
    const char* name;
    uint8_t sectionIndicator;
    bool unreadable;
    int32_t code;
  } cases[] = {
      {"a section announcing more that never come", 0x90, false, -1},
      {"a boot file that cannot be read", 0, true, -8},
  };
  for (const Case& test : cases) {
    ERRMyList()->RemoveAll();
    BootCompilation compilation(Folder(), Pattern(4000, 2), 4);
    compilation.catalogue[64] = test.sectionIndicator;
    // From offset 96, 63 entries of 32 bytes would run to 2112, past the 2048-byte catalogue. In
    // the second case byte 64 is zero, and the result must be the read failure's code instead.
    compilation.catalogue[66] = 63;
    if (test.unreadable) {
      compilation.bootFile.failReadsFrom = 0;
      compilation.bootFile.readError = 5;
    }
    CISOTransferItem item;
    EXPECT_EQ(item.Init(&m_progress, &compilation, nullptr), test.code) << test.name;
    bool reported = false;
    for (const ErrorEntry& error : Errors()) {
      // The -1 case is recognised by its message and the read failure by the code in its entry.
      reported |= test.code == -1 ? error.text.find(L"boot catalogue cannot be read") != std::wstring::npos
                                  : error.code == test.code;
    }
    EXPECT_TRUE(reported) << test.name;
    EXPECT_FALSE(item.IsInitialised());
  }
}

}  // namespace
