/*
 * Checks how many bytes of a boot catalogue sector are in use for a given size, and that a boot
 * record descriptor holds the catalogue's sector number. The catalogues are built in memory from
 * lists of section headers, and the count follows those headers up to a final one. Running out of
 * room while more sections are announced gives -1.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "iso9660/BootCatalogue.h"
#include "iso9660/BootRecordDescriptor.h"

namespace {

struct Section {
  uint8_t indicator;
  uint16_t entries;
};

// Indicator 0x90 announces a further section, 0x91 marks the last. A section takes 32 bytes for
// its header and 32 per entry, so after {0x90, 1} at 64 the next header lies at 128. A huge count
// may stand only in the last section, as a header after it would land past the array.
std::array<uint8_t, 2048> Catalogue(const std::vector<Section>& sections) {
  std::array<uint8_t, 2048> bytes{};
  bytes[0] = 1;
  bytes[32] = 0x88;
  size_t offset = 64;
  for (const Section& section : sections) {
    bytes[offset] = section.indicator;
    bytes[offset + 2] = static_cast<uint8_t>(section.entries);
    bytes[offset + 3] = static_cast<uint8_t>(section.entries >> 8);
    offset += 32 * (section.entries + 1u);
  }
  return bytes;
}

struct UsedCase {
  const char* name;
  std::vector<Section> sections;
  int32_t size;
  int32_t used;
};

TEST(BootCatalogueTest, UsedBytesCountsTheSectionsUpToTheFinalOne) {
  const UsedCase cases[] = {
      {"two fixed entries only", {}, 2048, 64},
      {"one final section of 3", {{0x91, 3}}, 2048, 192},
      {"more, then final", {{0x90, 1}, {0x91, 2}}, 2048, 64 + 64 + 96},
      {"nothing after the final one is read", {{0x91, 1}, {0x91, 5}}, 2048, 128},
      {"sizes 64 to 95 hold no catalogue", {}, 64, -1},
      {"sizes 64 to 95 hold no catalogue", {}, 95, -1},
      {"a final section past the size is left out", {{0x91, 3}}, 160, 64},
      {"more announced past the size", {{0x90, 3}}, 160, -1},
      {"more announced and no room for them", {{0x90, 1}}, 128 + 31, -1},
      // 0xFFFF entries would take 2 MiB: the count never reaches past the catalogue.
      {"an entry count far past the sector", {{0x91, 0xFFFF}}, 2048, 64},
      {"a size beyond the sector is the sector", {{0x91, 61}}, 4096, 2048},
  };
  for (const UsedCase& test : cases) {
    const auto bytes = Catalogue(test.sections);
    const BootCatalogue catalogue(bytes.data());
    EXPECT_EQ(catalogue.UsedBytes(test.size), test.used) << test.name;
    EXPECT_EQ(catalogue.EntryCount(test.size), test.used < 0 ? -1 : test.used / 32) << test.name;
  }
}

TEST(BootCatalogueTest, MoreSectionsAnnouncedUpToTheSectorsEndFail) {
  // Sections of 1 entry, each announcing more, fill the sector exactly: no final header fits.
  std::vector<Section> sections(31, Section{0x90, 1});
  const auto bytes = Catalogue(sections);
  EXPECT_EQ(BootCatalogue(bytes.data()).UsedBytes(2048), -1);
}

TEST(BootCatalogueTest, TheBootRecordPointsAtTheCatalogue) {
  std::array<uint8_t, 2048> sector;
  sector.fill(0xCC);
  BootRecordDescriptor record(sector.data());
  record.SetCatalogueSector(0x01020304);
  std::array<uint8_t, 2048> expected{};
  // Copied by length, because the text begins with a zero byte. The sector held 0xCC before, so
  // the comparison also shows that all other bytes were cleared.
  std::memcpy(expected.data(), "\0CD001\1EL TORITO SPECIFICATION", 30);
  expected[71] = 4;
  expected[72] = 3;
  expected[73] = 2;
  expected[74] = 1;
  EXPECT_EQ(sector, expected);
}

}  // namespace
