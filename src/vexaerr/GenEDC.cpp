#include "vexaerr/GenEDC.h"

#include <array>

namespace {

// P(x) with its bits reversed, since the code runs least significant bit first.
constexpr uint32_t kReflectedPolynomial = 0xD8018001;

constexpr std::array<uint32_t, 256> MakeEdcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    uint32_t remainder = byte;
    for (int bit = 0; bit < 8; ++bit)
      remainder = (remainder >> 1) ^ ((remainder & 1) ? kReflectedPolynomial : 0);
    table[byte] = remainder;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kEdcTable = MakeEdcTable();

bool IsRecordLength(uint32_t length) { return length == 32 || length == 16; }

}  // namespace

uint32_t CdRomEdc(const uint8_t* data, size_t length) {
  uint32_t edc = 0;
  for (size_t i = 0; i < length; ++i) edc = (edc >> 8) ^ kEdcTable[(edc ^ data[i]) & 0xFF];
  return edc;
}

int GenEDC(const uint8_t* data, uint32_t length, uint8_t* LittleEndian) {
  if (data == nullptr || LittleEndian == nullptr || !IsRecordLength(length)) return 0;
  const uint32_t edc = CdRomEdc(data, length);
  for (int i = 0; i < 4; ++i) LittleEndian[i] = static_cast<uint8_t>(edc >> (8 * i));
  return 1;
}
