/*
 * Narrows the recorded CRC to the start of the body and adds a length check to the base's
 * Verify().
 */
#include "udf/descriptors/CUDF_UnallocatedSpaceDescriptor.h"

namespace {

// Two 4-byte numbers: the sequence number and the count of allocation descriptors.
constexpr uint32_t kCrcLengthWithoutDescriptors = 8;
constexpr uint32_t kLongestCrcLength = sizeof(udf::UnallocatedSpaceDescriptorBody::allocationDescriptors);

}  // namespace

CUDF_UnallocatedSpaceDescriptor::CUDF_UnallocatedSpaceDescriptor(int serialFlag)
    : CUDF_FixedDescriptor(serialFlag) {}

bool CUDF_UnallocatedSpaceDescriptor::Verify() const {
  return GetCrcLength() <= kLongestCrcLength && CUDF_FixedDescriptor::Verify();
}

uint32_t CUDF_UnallocatedSpaceDescriptor::ComputeCrcLength(uint32_t) const {
  return kCrcLengthWithoutDescriptors;
}
