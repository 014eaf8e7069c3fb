/*
 * Reads the header fields of a title set's information file and, on request, walks its program
 * chains to find where cells begin. Parse keeps only the header numbers and the block size, so
 * CollectCellStarts must be given the file again. It goes from the table to each search pointer,
 * from there to the chain, and then to the chain's cell table. Chain offsets count from the start
 * of the table, cell table offsets from the start of their chain.
 */
#include "udf/creator/VTSIParser.h"

#include <algorithm>
#include <unordered_set>

#include "udf/creator/IFOReader.h"

namespace {

constexpr int64_t kTitleSetLastSector = 0x0C;
constexpr int64_t kInformationLastSector = 0x1C;
constexpr int64_t kMenuObjectsStart = 0xC0;
constexpr int64_t kTitleObjectsStart = 0xC4;
constexpr int64_t kProgramChainTableSector = 0xCC;
constexpr int64_t kFirstSearchPointer = 8;
constexpr int64_t kSearchPointerSize = 8;
constexpr int64_t kChainOffsetInPointer = 4;
constexpr int64_t kCellCount = 3;
constexpr int64_t kCellTableOffset = 0xE8;
constexpr uint32_t kCellSize = 24;
constexpr size_t kCellFirstSector = 8;
constexpr uint32_t kSeamlessPlayback = 0x08000000;

}  // namespace

std::unique_ptr<VTSIParser> VTSIParser::Parse(PFile* file, uint32_t blockSize) {
  IFOReader reader(file);
  auto parser = std::make_unique<VTSIParser>();
  parser->m_blockSize = blockSize;
  if (!reader.ReadBigEndian32(kTitleSetLastSector, &parser->m_titleSetLastSector) ||
      !reader.ReadBigEndian32(kInformationLastSector, &parser->m_informationLastSector) ||
      !reader.ReadBigEndian32(kMenuObjectsStart, &parser->m_menuObjectsStart) ||
      !reader.ReadBigEndian32(kTitleObjectsStart, &parser->m_titleObjectsStart))
    return nullptr;
  return parser;
}

void VTSIParser::CollectCellStarts(PFile* file, std::vector<int64_t>* out) const {
  out->clear();
  // Cell sectors count from the title objects, so without those the list stays empty.
  if (m_titleObjectsStart == 0) return;
  IFOReader reader(file);
  uint32_t tableSector = 0;
  uint32_t chains = 0;
  if (!reader.ReadBigEndian32(kProgramChainTableSector, &tableSector)) return;
  const int64_t table = int64_t{tableSector} * m_blockSize;
  if (!reader.ReadBigEndian16(table, &chains)) return;
  // A count above the limit is cut down rather than refused.
  chains = std::min(chains, kMostProgramChains);
  std::unordered_set<uint32_t> chainsRead;
  std::unordered_set<int64_t> found;
  for (uint32_t index = 0; index < chains; ++index) {
    uint32_t chainOffset = 0;
    uint8_t cells = 0;
    uint32_t cellTableOffset = 0;
    const int64_t pointer = table + kFirstSearchPointer + index * kSearchPointerSize;
    if (!reader.ReadBigEndian32(pointer + kChainOffsetInPointer, &chainOffset)) return;
    const int64_t chain = table + chainOffset;
    // A cell table offset of zero ends the whole collection, not just this chain.
    if (!reader.Read(chain + kCellCount, &cells, 1) ||
        !reader.ReadBigEndian16(chain + kCellTableOffset, &cellTableOffset) ||
        cellTableOffset == 0)
      return;
    if (!chainsRead.insert(chainOffset).second) continue;
    std::vector<uint8_t> cellTable;
    if (!reader.ReadBlock(chain + cellTableOffset, cells * kCellSize, &cellTable)) return;
    for (uint32_t cell = 0; cell < cells; ++cell) {
      const uint8_t* bytes = cellTable.data() + cell * kCellSize;
      if (BigEndian32At(bytes) & kSeamlessPlayback) continue;
      // A cell at sector 100 of title objects that begin at sector 512 is listed as 612. The sum
      // is made in 64 bits, so it cannot wrap. Different chains may lead to the same sector: the
      // set drops repeats while the vector keeps the order.
      const int64_t start = int64_t{m_titleObjectsStart} + BigEndian32At(bytes + kCellFirstSector);
      if (found.insert(start).second) out->push_back(start);
    }
  }
}
