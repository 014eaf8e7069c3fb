#include "kelvane/redundancy/CKVLRedundancyWriteMode.h"

#include <cstring>

namespace udf {

CKVLRedundancyWriteMode::CKVLRedundancyWriteMode(const IKVLRedundancyGenerator* generator,
                                                 uint64_t packetSize)
    : m_generator(generator), m_packetSize(packetSize) {}

void CKVLRedundancyWriteMode::XorPacket(const uint8_t* source, uint8_t* destination) const {
  const uint64_t words = m_packetSize / 8;
  // Word by word through memcpy: the buffers need not be aligned, and the compiler turns the
  // loop into vector XORs.
  for (uint64_t i = 0; i < words; ++i) {
    uint64_t s;
    uint64_t d;
    std::memcpy(&s, source + i * 8, 8);
    std::memcpy(&d, destination + i * 8, 8);
    d ^= s;
    std::memcpy(destination + i * 8, &d, 8);
  }
  for (uint64_t i = words * 8; i < m_packetSize; ++i) destination[i] ^= source[i];
}

}  // namespace udf
