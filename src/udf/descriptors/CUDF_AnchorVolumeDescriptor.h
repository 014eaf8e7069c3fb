#pragma once
#include <cstddef>
#include <cstdint>

#include "udf/descriptors/CUDF_FixedDescriptor.h"
#include "udf/descriptors/ExtentDescriptorRecord.h"

namespace udf {

// ECMA-167 3/10.2 behind the tag.
struct AnchorVolumeDescriptorBody {
  ExtentDescriptorRecord mainVolumeDescriptorSequenceExtent;     // 3/10.2.2
  ExtentDescriptorRecord reserveVolumeDescriptorSequenceExtent;  // 3/10.2.3
  uint8_t reserved[480];                                         // 3/10.2.4
};

static_assert(sizeof(AnchorVolumeDescriptorBody) == 512 - 16);
static_assert(16 + offsetof(AnchorVolumeDescriptorBody, reserveVolumeDescriptorSequenceExtent) == 24);
static_assert(16 + offsetof(AnchorVolumeDescriptorBody, reserved) == 32);

}  // namespace udf

// The anchor volume descriptor pointer: where the main and the reserve sequence lie. Both
// extents get the same length.
class CUDF_AnchorVolumeDescriptor : public CUDF_FixedDescriptor<udf::AnchorVolumeDescriptorBody, 2> {
 public:
  CUDF_AnchorVolumeDescriptor(uint32_t ownLocation, uint32_t mainLocation,
                              uint32_t reserveLocation, uint32_t length, int serialFlag);
};
