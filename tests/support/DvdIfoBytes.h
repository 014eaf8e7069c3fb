/*
 * Builds the big-endian bytes of both kinds of file in memory. Manager and TitleSet each start
 * from two zeroed 2048-byte sectors, fill header fields in the first and lay a table out in the
 * second. Their writes go through Put16 and Put32, which lengthen the vector when a table outgrows
 * it.
 */
#pragma once
#include <cstdint>
#include <vector>

// Information files of a DVD-Video folder, built field by field for the tests of their readers.
namespace dvdifo {

// Bits of value above the low 16 are dropped, so a count of 65537 is stored as 1.
inline void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  if (bytes.size() < at + 2) bytes.resize(at + 2);
  bytes[at] = static_cast<uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<uint8_t>(value);
}

inline void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  Put16(bytes, at, value >> 16);
  Put16(bytes, at + 2, value & 0xFFFF);
}

struct Title {
  uint8_t titleSet;
  uint32_t startSector;
};

// VIDEO_TS.IFO with its title table in sector 1 (none when titles is empty and noTable).
inline std::vector<uint8_t> Manager(uint32_t managerLast, uint32_t informationLast,
                                    uint32_t menuStart, const std::vector<Title>& titles,
                                    bool noTable = false) {
  std::vector<uint8_t> bytes(4096, 0);
  Put32(bytes, 0x0C, managerLast);
  Put32(bytes, 0x1C, informationLast);
  Put32(bytes, 0xC0, menuStart);
  // noTable alone decides: titles passed with it are ignored, while an empty list without it still
  // gets a table with count 0.
  if (noTable) return bytes;
  Put32(bytes, 0xC4, 1);
  Put16(bytes, 2048, static_cast<uint32_t>(titles.size()));
  for (size_t index = 0; index < titles.size(); ++index) {
    // Entries follow an 8-byte table header, so the one at index 1 starts at 2048 + 8 + 12 = 2068.
    const size_t entry = 2048 + 8 + 12 * index;
    if (bytes.size() < entry + 12) bytes.resize(entry + 12);
    bytes[entry + 6] = titles[index].titleSet;
    Put32(bytes, entry + 8, titles[index].startSector);
  }
  return bytes;
}

struct Cell {
  uint32_t category;
  uint32_t firstSector;
};

constexpr uint32_t kSeamless = 0x08000000;

// VTS_nn_0.IFO with its program chain table in sector 1: one chain per list of cells.
inline std::vector<uint8_t> TitleSet(uint32_t setLast, uint32_t informationLast,
                                     uint32_t menuStart, uint32_t titleStart,
                                     const std::vector<std::vector<Cell>>& chains = {}) {
  std::vector<uint8_t> bytes(4096, 0);
  Put32(bytes, 0x0C, setLast);
  Put32(bytes, 0x1C, informationLast);
  Put32(bytes, 0xC0, menuStart);
  Put32(bytes, 0xC4, titleStart);
  Put32(bytes, 0xCC, 1);
  const size_t table = 2048;
  Put16(bytes, table, static_cast<uint32_t>(chains.size()));
  // Chain offsets count from the table's start, behind its header and 8 bytes per chain. With two
  // chains the first lies at 24; if it has three cells, the second lies at 24 + 236 + 72 = 332.
  size_t chain = 8 + 8 * chains.size();
  for (size_t index = 0; index < chains.size(); ++index) {
    Put32(bytes, table + 8 + 8 * index + 4, static_cast<uint32_t>(chain));
    const std::vector<Cell>& cells = chains[index];
    if (bytes.size() < table + chain + 0xEC) bytes.resize(table + chain + 0xEC);
    bytes[table + chain + 3] = static_cast<uint8_t>(cells.size());
    Put16(bytes, table + chain + 0xE8, 0xEC);
    for (size_t cell = 0; cell < cells.size(); ++cell) {
      const size_t at = table + chain + 0xEC + 24 * cell;
      Put32(bytes, at, cells[cell].category);
      Put32(bytes, at + 8, cells[cell].firstSector);
      // Writing this zero also stretches the vector to the cell's full 24 bytes, since the resize
      // above covers only the chain's fixed part.
      Put32(bytes, at + 20, 0);
    }
    chain += 0xEC + 24 * cells.size();
  }
  return bytes;
}

}  // namespace dvdifo
