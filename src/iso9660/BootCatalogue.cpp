/*
 * Adds up the sections behind the two fixed entries by walking their headers, until a final
 * header, an unknown indicator or the end of the given bytes.
 */
#include "iso9660/BootCatalogue.h"

namespace {

constexpr uint8_t kMoreHeadersFollow = 0x90;
constexpr uint8_t kFinalHeader = 0x91;
constexpr int32_t kFixedEntriesSize = 64;

}  // namespace

int32_t BootCatalogue::UsedBytes(int32_t size) const {
  if (size > kSize) size = kSize;
  // Room for the two fixed entries and at least one more is needed.
  if (size < kFixedEntriesSize + kEntrySize) return -1;
  int32_t used = kFixedEntriesSize;
  while (used + kEntrySize <= size) {
    const uint8_t indicator = m_bytes[used];
    if (indicator != kMoreHeadersFollow && indicator != kFinalHeader) break;
    const int32_t entries = m_bytes[used + 2] | m_bytes[used + 3] << 8;
    // The header counts as one entry: a section of 2 entries takes 96 bytes and, as the only one,
    // ends at 160.
    const int32_t sectionSize = kEntrySize * (entries + 1);
    // A final section that overruns the size is left out.
    if (sectionSize > size - used) return indicator == kMoreHeadersFollow ? -1 : used;
    used += sectionSize;
    if (indicator == kFinalHeader) return used;
    if (size - used < kEntrySize) return -1;
  }
  return used;
}

int32_t BootCatalogue::EntryCount(int32_t size) const {
  const int32_t used = UsedBytes(size);
  return used < 0 ? -1 : used / kEntrySize;
}
