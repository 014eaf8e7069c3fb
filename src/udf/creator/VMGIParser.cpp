/*
 * Reads a few big-endian fields and the title table of an information file in one pass, then
 * answers lookups from memory. Parse gives back either a fully read parser or null, so a caller
 * never sees half-read fields. GetTitleSetStart searches the raw entries that Parse kept and does
 * not need the file again.
 */
#include "udf/creator/VMGIParser.h"

#include <algorithm>

#include "udf/creator/IFOReader.h"

namespace {

constexpr int64_t kManagerLastSector = 0x0C;
constexpr int64_t kInformationLastSector = 0x1C;
constexpr int64_t kMenuObjectsStart = 0xC0;
constexpr int64_t kTitleTableSector = 0xC4;
// The title table's sectors are counted in the format's sector size, whatever the medium's.
constexpr int64_t kIfoSector = 2048;
constexpr int64_t kFirstEntry = 8;
constexpr size_t kTitleSetByte = 6;
constexpr size_t kStartSectorByte = 8;

}  // namespace

std::unique_ptr<VMGIParser> VMGIParser::Parse(PFile* file) {
  IFOReader reader(file);
  auto parser = std::make_unique<VMGIParser>();
  uint32_t tableSector = 0;
  if (!reader.ReadBigEndian32(kManagerLastSector, &parser->m_managerLastSector) ||
      !reader.ReadBigEndian32(kInformationLastSector, &parser->m_informationLastSector) ||
      !reader.ReadBigEndian32(kMenuObjectsStart, &parser->m_menuObjectsStart) ||
      !reader.ReadBigEndian32(kTitleTableSector, &tableSector))
    return nullptr;
  // A table sector of zero means there is no title table: the parser is still valid, with no
  // entries and a highest title set of 0.
  if (tableSector == 0) return parser;
  const int64_t table = int64_t{tableSector} * kIfoSector;
  uint32_t titles = 0;
  if (!reader.ReadBigEndian16(table, &titles) || titles > kMostTitles) return nullptr;
  std::vector<uint8_t> entries;
  // Entries begin 8 bytes into the table and take 12 bytes each, so three titles read 36 bytes,
  // the third from offset 24 of the block.
  if (!reader.ReadBlock(table + kFirstEntry, titles * sizeof(TitleEntry), &entries)) return nullptr;
  for (uint32_t index = 0; index < titles; ++index) {
    TitleEntry& entry = parser->m_titleEntries.emplace_back();
    std::copy_n(entries.begin() + index * entry.size(), entry.size(), entry.begin());
    parser->m_highestTitleSet = std::max(parser->m_highestTitleSet, entry[kTitleSetByte]);
  }
  return parser;
}

int64_t VMGIParser::GetTitleSetStart(uint32_t titleSet) const {
  for (const TitleEntry& entry : m_titleEntries) {
    if (entry[kTitleSetByte] == titleSet) return BigEndian32At(&entry[kStartSectorByte]);
  }
  return -1;
}
