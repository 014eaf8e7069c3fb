#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

namespace udf {

class BlockAddress;

// ECMA-167 4/7.1 (lb_addr): a logical block of a partition.
struct LogicalBlockAddressRecord {
  boost::endian::little_uint32_t logicalBlockNumber;
  boost::endian::little_uint16_t partitionReferenceNumber;
};

static_assert(sizeof(LogicalBlockAddressRecord) == 6);

// ECMA-167 4/14.14.1 (short_ad).
struct ShortAllocationDescriptorRecord {
  boost::endian::little_uint32_t extentLength;
  boost::endian::little_uint32_t extentPosition;
};

static_assert(sizeof(ShortAllocationDescriptorRecord) == 8);

// ECMA-167 4/14.14.2 (long_ad). OSTA UDF 2.3.4.3 uses the implementation use of the long_ad in
// a file identifier for flags and the low 32 bits of the entry's unique id.
struct LongAllocationDescriptorRecord {
  boost::endian::little_uint32_t extentLength;
  LogicalBlockAddressRecord extentLocation;
  boost::endian::little_uint16_t implementationUseFlags;
  boost::endian::little_uint32_t implementationUseUniqueId;
};

static_assert(sizeof(LongAllocationDescriptorRecord) == 16);
static_assert(offsetof(LongAllocationDescriptorRecord, extentLocation) == 4);
static_assert(offsetof(LongAllocationDescriptorRecord, implementationUseFlags) == 10);
static_assert(offsetof(LongAllocationDescriptorRecord, implementationUseUniqueId) == 12);

// The extent types of ECMA-167 4/14.14.1.1, in the two bits above the 30-bit length.
inline constexpr int kExtentRecordedAndAllocated = 0;
inline constexpr int kExtentAllocatedNotRecorded = 1;

// The longest extent one descriptor can describe in whole blocks: the largest multiple of the
// block size that its 30-bit length field holds.
int64_t LargestExtentLength(int64_t blockSize);
// How many descriptors an extent of that length needs when each describes at most
// LargestExtentLength bytes; an empty extent still takes one.
int64_t CountAllocationDescriptors(int64_t length, int64_t blockSize);

// length must fit 30 bits; the type goes above it.
ShortAllocationDescriptorRecord MakeShortAllocationDescriptor(uint32_t length, int type,
                                                              uint32_t block);
LongAllocationDescriptorRecord MakeLongAllocationDescriptor(uint32_t length, int type,
                                                            const BlockAddress& address);

}  // namespace udf
