#pragma once
#include <cstdint>

#include "iso9660/CSectorBitmap.h"

// Where runs of sectors of an image go: fixed runs at a given sector, the others upwards from the
// end of the run marked last, always with one clear sector after them.
class CSectorAllocationMap {
 public:
  explicit CSectorAllocationMap(int32_t bitCount) : m_bitmap(bitCount) {}

  // One past the highest sector marked so far.
  int32_t GetHighestAllocated() const { return m_allocatedEnd; }
  // 1 with *sector at the run's first sector; 0 (sector unchanged) when no run was found.
  int Allocate(int fixed, int32_t* sector, int64_t byteSize);
  const CSectorBitmap& Bitmap() const { return m_bitmap; }

 private:
  int FindAnywhere(int32_t* start, int32_t count);

  CSectorBitmap m_bitmap;
  int32_t m_searchStart = 0;
  int32_t m_allocatedEnd = 0;
};
