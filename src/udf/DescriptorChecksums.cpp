#include "udf/DescriptorChecksums.h"

#include <boost/crc.hpp>
#include <numeric>

namespace udf {

uint16_t ComputeDescriptorCrc(const unsigned char* bytes, size_t length) {
  if (!bytes) return 0;
  boost::crc_optimal<16, 0x1021, 0, 0, false, false> crc;
  crc.process_bytes(bytes, length);
  return crc.checksum();
}

uint8_t ComputeTagChecksum(const unsigned char* tag) {
  constexpr size_t kChecksumByte = 4;
  constexpr size_t kTagBytes = 16;
  const unsigned sum = std::accumulate(tag, tag + kChecksumByte, 0u) +
                       std::accumulate(tag + kChecksumByte + 1, tag + kTagBytes, 0u);
  return static_cast<uint8_t>(sum);
}

}  // namespace udf
