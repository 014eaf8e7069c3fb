#include "udf/descriptors/DescriptorChecksums.h"

#include <array>
#include <numeric>

namespace udf {

namespace {

constexpr uint16_t kCrcPolynomial = 0x1021;
constexpr size_t kSliceBytes = 8;

// Table k gives the CRC of a byte followed by k zero bytes, so that eight bytes are folded in with
// eight look-ups and no loop over their bits. Every descriptor of every file passes through here.
using CrcTables = std::array<std::array<uint16_t, 256>, kSliceBytes>;

constexpr CrcTables MakeCrcTables() {
  CrcTables tables{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    auto crc = static_cast<uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ kCrcPolynomial : crc << 1);
    }
    tables[0][byte] = crc;
  }
  for (size_t k = 1; k < kSliceBytes; ++k) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      const uint16_t shorter = tables[k - 1][byte];
      tables[k][byte] = static_cast<uint16_t>((shorter << 8) ^ tables[0][shorter >> 8]);
    }
  }
  return tables;
}

constexpr CrcTables kCrcTables = MakeCrcTables();

}  // namespace

uint16_t ComputeDescriptorCrc(const unsigned char* bytes, size_t length) {
  if (!bytes) return 0;
  const CrcTables& t = kCrcTables;
  unsigned crc = 0;
  for (; length >= kSliceBytes; bytes += kSliceBytes, length -= kSliceBytes) {
    crc = t[7][bytes[0] ^ (crc >> 8)] ^ t[6][bytes[1] ^ (crc & 0xFF)] ^ t[5][bytes[2]] ^
          t[4][bytes[3]] ^ t[3][bytes[4]] ^ t[2][bytes[5]] ^ t[1][bytes[6]] ^ t[0][bytes[7]];
  }
  for (; length > 0; ++bytes, --length) crc = ((crc << 8) & 0xFFFF) ^ t[0][(crc >> 8) ^ *bytes];
  return static_cast<uint16_t>(crc);
}

uint8_t ComputeTagChecksum(const unsigned char* tag) {
  constexpr size_t kChecksumByte = 4;
  constexpr size_t kTagBytes = 16;
  const unsigned sum = std::accumulate(tag, tag + kChecksumByte, 0u) +
                       std::accumulate(tag + kChecksumByte + 1, tag + kTagBytes, 0u);
  return static_cast<uint8_t>(sum);
}

}  // namespace udf
