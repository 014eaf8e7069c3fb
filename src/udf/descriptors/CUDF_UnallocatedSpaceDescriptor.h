#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

#include "udf/descriptors/CUDF_FixedDescriptor.h"

namespace udf {

// ECMA-167 3/10.8 behind the tag, in a 512-byte descriptor.
struct UnallocatedSpaceDescriptorBody {
  boost::endian::little_uint32_t volumeDescriptorSequenceNumber;  // 3/10.8.2
  boost::endian::little_uint32_t numberOfAllocationDescriptors;   // 3/10.8.3
  uint8_t allocationDescriptors[488];                             // 3/10.8.4
};

static_assert(sizeof(UnallocatedSpaceDescriptorBody) == 512 - 16);
static_assert(16 + offsetof(UnallocatedSpaceDescriptorBody, allocationDescriptors) == 24);

}  // namespace udf

// The unallocated space descriptor: the image leaves no volume space outside its partition, so
// it records no extent, and its CRC covers only the two numbers.
class CUDF_UnallocatedSpaceDescriptor
    : public CUDF_FixedDescriptor<udf::UnallocatedSpaceDescriptorBody, 7> {
 public:
  explicit CUDF_UnallocatedSpaceDescriptor(int serialFlag);

  // A CRC length reaching past the room for allocation descriptors is refused as well.
  bool Verify() const override;

 protected:
  uint32_t ComputeCrcLength(uint32_t size) const override;
};
