#pragma once
#include <cstdint>

// Reads a byte stream bit by bit, least significant bit of each byte first.
class CBitReader {
 public:
  CBitReader(const uint8_t* data, uint32_t length) : m_data(data), m_length(data ? length : 0) {}

  // 0 when no bit is left (the result is left alone); else the bit and 1.
  int ReadBit(uint32_t* bit);
  // 0, reading nothing, when fewer than count whole bytes are left; else count bytes from the
  // current bit position on, and 1.
  int ReadBytes(uint8_t* destination, uint32_t count);

 private:
  uint64_t BitsLeft() const;

  uint32_t m_bytePosition = 0;
  uint8_t m_bitPosition = 0;
  const uint8_t* m_data;
  uint32_t m_length;
};
