/*
 * Finds runs of clear sectors and marks them in the bitmap. Allocate rounds bytes up to sectors
 * (2049 bytes take 2), then checks a fixed run or searches upwards from m_searchStart. Only that
 * search can grow the map, and an empty run marks nothing.
 */
#include "iso9660/CSectorAllocationMap.h"

#include <limits>

namespace {

constexpr int64_t kSectorBytes = 2048;

}  // namespace

int CSectorAllocationMap::FindAnywhere(int32_t* start, int32_t count) {
  int32_t candidate = m_searchStart;
  for (;;) {
    if (!m_bitmap.FindNextClear(&candidate)) return 0;
    int32_t next = candidate;
    const bool found = m_bitmap.FindNextSet(&next, count + 1);
    if (next - candidate > count) {
      *start = candidate;
      return 1;
    }
    // No set bit and still too short means the map ended inside the stretch: double it and try the
    // same candidate again. A scan stopped by its limit cannot get here, as it has passed at least
    // count + 1 bits.
    if (!found) {
      const int64_t doubled = static_cast<int64_t>(m_bitmap.GetBitCount()) * 2;
      if (doubled > std::numeric_limits<int32_t>::max() || !m_bitmap.Resize(static_cast<int32_t>(doubled))) return 0;
      continue;
    }
    candidate = next;
  }
}

int CSectorAllocationMap::Allocate(int fixed, int32_t* sector, int64_t byteSize) {
  if (byteSize < 0) return 0;
  const int64_t sectors = (byteSize + kSectorBytes - 1) / kSectorBytes;
  if (sectors > std::numeric_limits<int32_t>::max() - 1) return 0;
  const auto count = static_cast<int32_t>(sectors);
  int32_t start = 0;
  if (fixed) {
    start = *sector;
    // A fixed run must lie inside the map: a run beyond it could never be marked or written.
    if (start < 0 || static_cast<int64_t>(start) + count > m_bitmap.GetBitCount()) return 0;
    int32_t next = start;
    if (count > 0 && m_bitmap.FindNextSet(&next, count) && next - start < count) return 0;
  } else if (!FindAnywhere(&start, count)) {
    return 0;
  }
  if (count >= 1) {
    m_bitmap.SetRun(start, count);
    const int32_t end = start + count;
    if (end > m_allocatedEnd) m_allocatedEnd = end;
    m_searchStart = end;
  }
  *sector = start;
  return 1;
}
