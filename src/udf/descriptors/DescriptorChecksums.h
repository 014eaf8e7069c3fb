#pragma once
#include <cstddef>
#include <cstdint>

namespace udf {

// ECMA-167 1/7.2.6: CRC-ITU-T (polynomial 0x1021, initial value 0, most significant bit first,
// no final inversion). An empty or absent range gives 0.
uint16_t ComputeDescriptorCrc(const unsigned char* bytes, size_t length);

// ECMA-167 3/7.2.3: the sum modulo 256 of the 16 tag bytes without byte 4, the checksum itself.
uint8_t ComputeTagChecksum(const unsigned char* tag);

}  // namespace udf
