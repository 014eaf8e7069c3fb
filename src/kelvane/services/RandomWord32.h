#pragma once
#include <cstdint>

// A value of [min, max], both ends included, from four bytes at a time: draws that would make
// the low values more likely than the high ones are thrown away and drawn again.
template <class NextByte>
uint32_t DrawWord32(uint32_t min, uint32_t max, NextByte&& nextByte) {
  if (max <= min) return min;
  const uint32_t span = max - min;
  // The largest multiple of (span + 1) that fits below 2^32, minus one; the full range takes
  // every value.
  const uint32_t limit =
      span == UINT32_MAX ? UINT32_MAX : UINT32_MAX - (UINT32_MAX % (span + 1) + 1) % (span + 1);
  for (;;) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | nextByte();
    if (value <= limit) return span == UINT32_MAX ? value : min + value % (span + 1);
  }
}
