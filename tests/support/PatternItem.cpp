/*
 * Feeds the pattern to the transfer piece by piece, stopping with -1 at the first refused write.
 */
#include "support/PatternItem.h"

#include <algorithm>

std::vector<uint8_t> PatternItem::Pattern(uint64_t total) {
  std::vector<uint8_t> bytes(total);
  for (uint64_t offset = 0; offset < total; ++offset) bytes[offset] = PatternByte(offset);
  return bytes;
}

PatternItem::PatternItem(uint64_t total, std::vector<uint32_t> pieceSizes)
    : m_total(total), m_pieceSizes(std::move(pieceSizes)), m_pattern(Pattern(total)) {}

int PatternItem::GenerateData(uint32_t) {
  uint64_t offset = 0;
  for (size_t piece = 0; offset < m_total; ++piece) {
    if (beforePiece) beforePiece(offset);
    // The sizes repeat and the last piece is cut: total 10 with sizes 4 and 3 gives 4, 3, 3.
    uint64_t size = std::min<uint64_t>(m_pieceSizes[piece % m_pieceSizes.size()], m_total - offset);
    if (Write(m_pattern.data() + offset, static_cast<uint32_t>(size)) != 0) {
      m_writeStopped = true;
      return -1;
    }
    offset += size;
  }
  // Called once more at the total, after the last piece.
  if (beforePiece) beforePiece(offset);
  return 0;
}
