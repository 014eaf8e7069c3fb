/*
 * Lays out the 20-byte ICB tag as it stands on the disc and names the flag values used with it.
 * The assertions pin the layout, so that a changed field type fails to compile instead of shifting
 * what follows.
 */
#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

#include "udf/descriptors/AllocationDescriptors.h"

namespace udf {

// ECMA-167 4/14.6 (icbtag).
struct IcbTagRecord {
  boost::endian::little_uint32_t priorRecordedNumberOfDirectEntries;  // 4/14.6.1
  boost::endian::little_uint16_t strategyType;                        // 4/14.6.2
  boost::endian::little_uint16_t strategyParameter;                   // 4/14.6.3
  boost::endian::little_uint16_t maximumNumberOfEntries;              // 4/14.6.4
  uint8_t reserved;                                                   // 4/14.6.5
  uint8_t fileType;                                                   // 4/14.6.6
  // Takes bytes 12 to 17, which puts the flags at 18.
  LogicalBlockAddressRecord parentIcbLocation;                        // 4/14.6.7
  boost::endian::little_uint16_t flags;                               // 4/14.6.8
};

static_assert(sizeof(IcbTagRecord) == 20);
static_assert(offsetof(IcbTagRecord, fileType) == 11);
static_assert(offsetof(IcbTagRecord, flags) == 18);

// Bits 0-2 of the ICB flags: the form of the allocation descriptors.
inline constexpr uint16_t kIcbAllocationFormMask = 0x0007;
// Compare these forms only after masking: flags of 0x2001 masked with 0x0007 give 1, long
// descriptors.
inline constexpr uint16_t kIcbShortAllocationDescriptors = 0;
inline constexpr uint16_t kIcbLongAllocationDescriptors = 1;
// Bit 13, outside the allocation form mask, so it combines with either form.
inline constexpr uint32_t kIcbStreamFlag = 0x2000;

}  // namespace udf
