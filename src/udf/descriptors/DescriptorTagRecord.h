#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

namespace udf {

// ECMA-167 3/7.2: the 16 bytes that open every tagged descriptor. The little-endian field types
// have alignment 1, so the record is as packed as the disc without a packing pragma.
struct DescriptorTagRecord {
  boost::endian::little_uint16_t tagIdentifier;        // 3/7.2.1
  boost::endian::little_uint16_t descriptorVersion;    // 3/7.2.2
  uint8_t tagChecksum;                                 // 3/7.2.3
  uint8_t reserved;                                    // 3/7.2.4
  boost::endian::little_uint16_t tagSerialNumber;      // 3/7.2.5
  boost::endian::little_uint16_t descriptorCrc;        // 3/7.2.6
  boost::endian::little_uint16_t descriptorCrcLength;  // 3/7.2.7
  boost::endian::little_uint32_t tagLocation;          // 3/7.2.8
};

static_assert(sizeof(DescriptorTagRecord) == 16);
static_assert(offsetof(DescriptorTagRecord, tagChecksum) == 4);
static_assert(offsetof(DescriptorTagRecord, tagSerialNumber) == 6);
static_assert(offsetof(DescriptorTagRecord, descriptorCrc) == 8);
static_assert(offsetof(DescriptorTagRecord, descriptorCrcLength) == 10);
static_assert(offsetof(DescriptorTagRecord, tagLocation) == 12);

}  // namespace udf
