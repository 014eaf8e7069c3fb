#include "kelvane/redundancy/CKVLRedundancyWriteMode.h"

#include <cstring>

namespace udf {

CKVLRedundancyWriteMode::CKVLRedundancyWriteMode(const IKVLRedundancyGenerator* generator,
                                                 uint64_t packetSize)
    : m_generator(generator), m_packetSize(packetSize) {}

void CKVLRedundancyWriteMode::XorPacket(const uint8_t* source, uint8_t* destination) const {
  // Sixteen bytes at a time through unaligned loads: parity is computed over every byte of the
  // protected range, so this loop is the generator's cost.
  using Lane = uint64_t __attribute__((vector_size(16)));
  const uint64_t lanes = m_packetSize / sizeof(Lane);
  for (uint64_t i = 0; i < lanes; ++i) {
    Lane s;
    Lane d;
    std::memcpy(&s, source + i * sizeof(Lane), sizeof(Lane));
    std::memcpy(&d, destination + i * sizeof(Lane), sizeof(Lane));
    d ^= s;
    std::memcpy(destination + i * sizeof(Lane), &d, sizeof(Lane));
  }
  for (uint64_t i = lanes * sizeof(Lane); i < m_packetSize; ++i) destination[i] ^= source[i];
}

}  // namespace udf
