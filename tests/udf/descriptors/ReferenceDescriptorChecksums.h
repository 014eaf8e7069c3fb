#pragma once
#include <cstddef>
#include <cstdint>

// Reference forms of the tag checksum and the descriptor CRC, written straight from ECMA-167
// 3/7.2.3 and 1/7.2.6, to hold the table-driven ones to.

// CRC-ITU-T one bit at a time: x^16 + x^12 + x^5 + 1, initial value 0, most significant bit first.
inline uint16_t ReferenceCrc(const unsigned char* bytes, size_t length) {
  uint16_t crc = 0;
  for (size_t i = 0; i < length; ++i) {
    crc ^= static_cast<uint16_t>(bytes[i] << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
  }
  return crc;
}

// The plain sum of tag bytes 0-3 and 5-15, modulo 256.
inline uint8_t ReferenceTagChecksum(const unsigned char* tag) {
  unsigned sum = 0;
  for (int i = 0; i < 16; ++i) {
    if (i != 4) sum += tag[i];
  }
  return static_cast<uint8_t>(sum % 256);
}

inline uint16_t Le16(const unsigned char* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

inline uint32_t Le32(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}
