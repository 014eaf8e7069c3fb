#include "kelvane/services/CBitReader.h"

uint64_t CBitReader::BitsLeft() const {
  return (uint64_t{m_length} - m_bytePosition) * 8 - m_bitPosition;
}

int CBitReader::ReadBit(uint32_t* bit) {
  if (BitsLeft() == 0) return 0;
  *bit = (m_data[m_bytePosition] >> m_bitPosition) & 1;
  if (++m_bitPosition == 8) {
    m_bitPosition = 0;
    ++m_bytePosition;
  }
  return 1;
}

int CBitReader::ReadBytes(uint8_t* destination, uint32_t count) {
  if (count > BitsLeft() / 8) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t value = m_data[m_bytePosition] >> m_bitPosition;
    if (m_bitPosition != 0) value |= uint32_t{m_data[m_bytePosition + 1]} << (8 - m_bitPosition);
    destination[i] = static_cast<uint8_t>(value);
    ++m_bytePosition;
  }
  return 1;
}
