#pragma once
#include <cstddef>
#include <cstdint>

// The CD-ROM EDC as ECMA-130 defines it, done the slow way: the bits enter least significant
// first, are divided by P(x) = x^32 + x^31 + x^16 + x^15 + x^4 + x^3 + x + 1 most significant
// term first, and the remainder's x^0 coefficient ends up in the lowest bit of the result.
inline uint32_t ReferenceEdc(const uint8_t* data, size_t length) {
  constexpr uint32_t kPolynomial = 0x8001801B;
  uint32_t remainder = 0;
  for (size_t i = 0; i < length; ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool top = ((remainder >> 31) ^ (data[i] >> bit)) & 1;
      remainder <<= 1;
      if (top) remainder ^= kPolynomial;
    }
  }
  uint32_t reversed = 0;
  for (int bit = 0; bit < 32; ++bit) reversed |= ((remainder >> bit) & 1u) << (31 - bit);
  return reversed;
}
