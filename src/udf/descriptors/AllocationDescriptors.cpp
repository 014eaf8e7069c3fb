/*
 * Packs lengths, types and positions into allocation descriptors, and works out how many of them a
 * long extent takes.
 */
#include "udf/descriptors/AllocationDescriptors.h"

#include "udf/partitions/BlockAddress.h"

namespace udf {

namespace {

constexpr int64_t kLengthFieldLimit = int64_t{1} << 30;
constexpr uint32_t kLengthMask = kLengthFieldLimit - 1;
constexpr uint32_t kTypeMask = 3;

uint32_t LengthAndType(uint32_t length, int type) {
  // Type 1 with length 2048 gives 0x40000800. A length over 30 bits loses its upper bits here
  // instead of altering the type.
  return (length & kLengthMask) | (static_cast<uint32_t>(type) & kTypeMask) << 30;
}

}  // namespace

int64_t LargestExtentLength(int64_t blockSize) {
  // For a block size out of range the answer is simply the field's maximum, which also keeps a
  // zero out of the division below.
  if (blockSize <= 0 || blockSize >= kLengthFieldLimit) return kLengthFieldLimit - 1;
  // With blocks of 2048 bytes this gives 1073739776 bytes, which is 524287 blocks.
  return (kLengthFieldLimit - 1) / blockSize * blockSize;
}

int64_t CountAllocationDescriptors(int64_t length, int64_t blockSize) {
  if (length <= 0) return 1;
  const int64_t largest = LargestExtentLength(blockSize);
  // Rounds up: an extent of exactly 1 GiB in blocks of 2048 bytes takes two descriptors.
  return (length + largest - 1) / largest;
}

ShortAllocationDescriptorRecord MakeShortAllocationDescriptor(uint32_t length, int type,
                                                              uint32_t block) {
  ShortAllocationDescriptorRecord record{};
  record.extentLength = LengthAndType(length, type);
  record.extentPosition = block;
  return record;
}

LongAllocationDescriptorRecord MakeLongAllocationDescriptor(uint32_t length, int type,
                                                            const BlockAddress& address) {
  LongAllocationDescriptorRecord record{};
  record.extentLength = LengthAndType(length, type);
  record.extentLocation.logicalBlockNumber = static_cast<uint32_t>(address.GetBlock());
  record.extentLocation.partitionReferenceNumber = static_cast<uint16_t>(address.GetPartition());
  return record;
}

}  // namespace udf
