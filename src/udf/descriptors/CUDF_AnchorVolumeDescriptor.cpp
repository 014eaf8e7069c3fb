#include "udf/descriptors/CUDF_AnchorVolumeDescriptor.h"

CUDF_AnchorVolumeDescriptor::CUDF_AnchorVolumeDescriptor(uint32_t ownLocation,
                                                         uint32_t mainLocation,
                                                         uint32_t reserveLocation,
                                                         uint32_t length, int serialFlag)
    : CUDF_FixedDescriptor(serialFlag) {
  SetTagLocation(ownLocation);
  udf::AnchorVolumeDescriptorBody& body = GetBody();
  body.mainVolumeDescriptorSequenceExtent.length = length;
  body.mainVolumeDescriptorSequenceExtent.location = mainLocation;
  body.reserveVolumeDescriptorSequenceExtent.length = length;
  body.reserveVolumeDescriptorSequenceExtent.location = reserveLocation;
}
