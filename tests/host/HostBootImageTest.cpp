/*
 * Checks how a boot image file and its options become an El Torito boot catalogue, or a message
 * saying why they cannot. The fixture owns a temporary folder and the options; a test writes the
 * boot file, adjusts the options and then calls Load, whose variant holds either the image or the
 * problem text. Options persist between the cases of a loop, so the loops set again those that
 * vary.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "host/HostBootImage.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

class HostBootImageTest : public ::testing::Test {
 protected:
  HostBootImageTest() {
    m_options.sourceFolder = m_folder.Path();
    m_options.bootImage = "boot.img";
  }

  // Opening the stream truncates the file, so a loop can call this again with a smaller size; the
  // stream's destructor flushes the bytes before Load reads them.
  void MakeBootFile(size_t bytes) {
    std::ofstream stream(fs::path(m_folder.Path()) / "boot.img", std::ios::binary);
    stream << std::string(bytes, '\x5A');
  }

  std::variant<std::unique_ptr<HostBootImage>, std::string> Load() { return HostBootImage::Load(m_options); }

  TemporaryFolder m_folder;
  HostOptions m_options;
};

struct Catalogued {
  HostOptions::BootEmulation emulation;
  size_t bytes;
  std::optional<uint32_t> loadSize;
  uint8_t mediaType;
  uint16_t sectorCount;
};

TEST_F(HostBootImageTest, TheCatalogueDescribesTheFileAsTheEmulationSeesIt) {
  // Without emulation the count is in 512-byte sectors, rounded up: 38912 bytes give 76 and 1000
  // give 2. A given load size of 4 replaces it, and 40 MiB would be 81920 sectors, which is capped
  // at 0xFFFF. Floppy and hard disk images are counted as one sector, and the floppy's media type
  // follows from its exact size.
  const Catalogued cases[] = {
      {HostOptions::BootEmulation::kNone, 38912, std::nullopt, 0, 76},
      {HostOptions::BootEmulation::kNone, 1000, std::nullopt, 0, 2},
      {HostOptions::BootEmulation::kNone, 38912, 4, 0, 4},
      {HostOptions::BootEmulation::kNone, 40u << 20, std::nullopt, 0, 0xFFFF},
      {HostOptions::BootEmulation::kFloppy, 1228800, std::nullopt, 1, 1},
      {HostOptions::BootEmulation::kFloppy, 1474560, std::nullopt, 2, 1},
      {HostOptions::BootEmulation::kFloppy, 2949120, std::nullopt, 3, 1},
      {HostOptions::BootEmulation::kHardDisk, 4096, std::nullopt, 4, 1},
  };
  for (const Catalogued& test : cases) {
    MakeBootFile(test.bytes);
    m_options.bootEmulation = test.emulation;
    m_options.bootLoadSize = test.loadSize;
    auto loaded = Load();
    // The get in the message runs only if the assertion fails, when the variant does hold the
    // text.
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<HostBootImage>>(loaded)) << std::get<std::string>(loaded);
    HostBootImage& boot = *std::get<std::unique_ptr<HostBootImage>>(loaded);
    const uint8_t* catalogue = boot.GetCatalogueTemplate();
    uint16_t sum = 0;
    // The first 32 bytes, read as sixteen little-endian words, must add up to zero modulo 65536;
    // the cast drops the carry.
    for (int index = 0; index < 32; index += 2) sum = static_cast<uint16_t>(sum + (catalogue[index] | catalogue[index + 1] << 8));
    EXPECT_EQ(sum, 0) << test.bytes;
    EXPECT_EQ(catalogue[30], 0x55);
    EXPECT_EQ(catalogue[31], 0xAA);
    EXPECT_EQ(catalogue[32], 0x88);
    EXPECT_EQ(catalogue[33], test.mediaType) << test.bytes;
    EXPECT_EQ(catalogue[38] | catalogue[39] << 8, test.sectorCount) << test.bytes;
    EXPECT_EQ(catalogue[64], 0) << "no sections";
    uint64_t size = 0;
    EXPECT_EQ(boot.GetFile()->GetSize(&size), 0u);
    EXPECT_EQ(size, test.bytes);
    EXPECT_EQ(boot.GetInfoTableFile(), nullptr);
  }
}

struct Refused {
  HostOptions::BootEmulation emulation;
  size_t bytes;
  std::optional<uint32_t> loadSize;
  bool infoTable;
  const char* problemPart;
};

TEST_F(HostBootImageTest, AFileThatDoesNotFitItsOptionsIsRefused) {
  const Refused cases[] = {
      {HostOptions::BootEmulation::kFloppy, 1474561, std::nullopt, false, "must be a floppy of 1228800, 1474560 or 2949120"},
      {HostOptions::BootEmulation::kHardDisk, 511, std::nullopt, false, "at least its 512-byte boot sector"},
      // Three sectors of 2048 bytes hold 12 of 512: a 13th would be read from the next file.
      {HostOptions::BootEmulation::kNone, 5000, 13, false, "13 sectors of 512 bytes is more than the boot image's 12"},
      {HostOptions::BootEmulation::kNone, 63, std::nullopt, true, "--boot-info-table: the boot image must hold at least 64"},
      {HostOptions::BootEmulation::kNone, 0, std::nullopt, false, "is empty"},
  };
  for (const Refused& test : cases) {
    MakeBootFile(test.bytes);
    m_options.bootEmulation = test.emulation;
    m_options.bootLoadSize = test.loadSize;
    m_options.bootInfoTable = test.infoTable;
    auto loaded = Load();
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded)) << test.problemPart;
    EXPECT_NE(std::get<std::string>(loaded).find(test.problemPart), std::string::npos) << std::get<std::string>(loaded);
  }
  // Clears what the last refused case left in the options, so that the missing file is the one
  // reason to refuse.
  m_options = {};
  m_options.sourceFolder = m_folder.Path();
  m_options.bootImage = "missing.img";
  auto missing = Load();
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  EXPECT_NE(std::get<std::string>(missing).find("--boot-image: cannot read"), std::string::npos);
}

TEST_F(HostBootImageTest, AnAbsolutePathIsTakenAsItIsAndTheTableFileIsTheBootFile) {
  MakeBootFile(4096);
  m_options.bootImage = (fs::path(m_folder.Path()) / "boot.img").string();
  // A source folder that does not exist shows that the absolute path is not joined to it.
  m_options.sourceFolder = "/nonexistent";
  m_options.bootInfoTable = true;
  auto loaded = Load();
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<HostBootImage>>(loaded)) << std::get<std::string>(loaded);
  HostBootImage& boot = *std::get<std::unique_ptr<HostBootImage>>(loaded);
  EXPECT_EQ(boot.GetInfoTableFile(), boot.GetFile());
}

}  // namespace
