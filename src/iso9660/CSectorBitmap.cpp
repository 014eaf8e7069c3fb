/*
 * Packs the sector bits eight to a byte and handles whole bytes at once where it can. Runs and
 * searches take single bits up to a byte boundary, then whole bytes, then the rest bit by bit.
 * Both searches hand their result on through the position, so a caller can alternate them to walk
 * the clear stretches. The bit and run methods check no range: the caller keeps within the bit
 * count.
 */
#include "iso9660/CSectorBitmap.h"

#include <cstddef>
#include <new>

CSectorBitmap::CSectorBitmap(int32_t bitCount) {
  if (bitCount <= 0) return;
  try {
    m_bytes.assign(static_cast<size_t>((static_cast<int64_t>(bitCount) + 7) / 8), 0);
    m_bitCount = bitCount;
  } catch (const std::bad_alloc&) {
    m_bytes.clear();
  }
}

void CSectorBitmap::Release() {
  m_bytes = {};
  m_bitCount = 0;
}

int CSectorBitmap::Resize(int32_t bitCount) {
  if (bitCount < 0) return 0;
  try {
    // Added bytes are zero, so new sectors start clear; 9 bits take 2 bytes.
    m_bytes.resize(static_cast<size_t>((static_cast<int64_t>(bitCount) + 7) / 8), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Bits beyond a smaller count must not come back set when the bitmap grows again.
  for (int32_t index = bitCount; index < static_cast<int32_t>(m_bytes.size() * 8); ++index) ClearBit(index);
  m_bitCount = bitCount;
  return 1;
}

void CSectorBitmap::FillRun(int32_t start, int32_t count, bool set) {
  int32_t index = start;
  const int32_t end = start + count;
  auto single = [&](int32_t bit) { set ? SetBit(bit) : ClearBit(bit); };
  while (index < end && (index & 7) != 0) single(index++);
  while (index + 8 <= end) {
    m_bytes[index >> 3] = set ? 0xFF : 0x00;
    index += 8;
  }
  while (index < end) single(index++);
}

void CSectorBitmap::SetRun(int32_t start, int32_t count) { FillRun(start, count, true); }
void CSectorBitmap::ClearRun(int32_t start, int32_t count) { FillRun(start, count, false); }

int CSectorBitmap::FindNextClear(int32_t* position) const {
  int32_t index = *position < 0 ? 0 : *position;
  while (index < m_bitCount && (index & 7) != 0) {
    if (!TestBit(index)) return *position = index, 1;
    ++index;
  }
  while (index + 8 <= m_bitCount && m_bytes[index >> 3] == 0xFF) index += 8;
  for (; index < m_bitCount; ++index) {
    if (!TestBit(index)) return *position = index, 1;
  }
  return 0;
}

int CSectorBitmap::FindNextSet(int32_t* position, int32_t limit) const {
  int32_t index = *position < 0 ? 0 : *position;
  while (index < m_bitCount && (index & 7) != 0) {
    if (TestBit(index)) return *position = index, 1;
    ++index;
  }
  while (index + 8 <= m_bitCount && m_bytes[index >> 3] == 0x00) {
    index += 8;
    // Bits tested singly do not count against the limit: from bit 3 with limit 9, bits 3 to 7 are
    // free of charge, two clear bytes bring the limit to -7, and the scan stops at 24.
    limit -= 8;
    if (limit <= 0) return *position = index, 0;
  }
  for (; index < m_bitCount; ++index) {
    if (TestBit(index)) return *position = index, 1;
  }
  *position = m_bitCount;
  return 0;
}
