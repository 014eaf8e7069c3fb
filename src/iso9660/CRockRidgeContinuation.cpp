/*
 * Packs data front to back into the newest block; m_used starts at 2048, so the first call opens
 * one.
 */
#include "iso9660/CRockRidgeContinuation.h"

bool CRockRidgeContinuation::Reserve(uint32_t length, Place* place) {
  if (length == 0 || length > 2048) return false;
  if (m_used + length > 2048) {
    m_blocks.emplace_back(2048, 0);
    m_used = 0;
  }
  place->block = static_cast<uint32_t>(m_blocks.size() - 1);
  place->offset = m_used;
  m_used += length;
  return true;
}
