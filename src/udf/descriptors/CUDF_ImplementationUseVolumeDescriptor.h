#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

#include "udf/descriptors/CUDF_FixedDescriptor.h"
#include "udf/descriptors/Charspec.h"
#include "udf/descriptors/EntityIdentifier.h"

namespace udf {

// ECMA-167 3/10.4 behind the tag; from byte 52 the implementation use holds the LV Info of
// OSTA UDF 2.2.7.
struct ImplementationUseVolumeDescriptorBody {
  boost::endian::little_uint32_t volumeDescriptorSequenceNumber;  // 3/10.4.2
  EntityIdentifierRecord implementationIdentifier;                // 3/10.4.3: "*UDF LV Info"
  CharspecRecord lvInformationCharacterSet;
  uint8_t logicalVolumeIdentifier[128];
  uint8_t lvInfo1[36];
  uint8_t lvInfo2[36];
  uint8_t lvInfo3[36];
  EntityIdentifierRecord implementationId;
  uint8_t implementationUse[128];
};

static_assert(sizeof(ImplementationUseVolumeDescriptorBody) == 512 - 16);
static_assert(16 + offsetof(ImplementationUseVolumeDescriptorBody, implementationIdentifier) == 20);
static_assert(16 + offsetof(ImplementationUseVolumeDescriptorBody, lvInformationCharacterSet) == 52);
static_assert(16 + offsetof(ImplementationUseVolumeDescriptorBody, logicalVolumeIdentifier) == 116);
static_assert(16 + offsetof(ImplementationUseVolumeDescriptorBody, lvInfo1) == 244);
static_assert(16 + offsetof(ImplementationUseVolumeDescriptorBody, lvInfo2) == 280);
static_assert(16 + offsetof(ImplementationUseVolumeDescriptorBody, lvInfo3) == 316);
static_assert(16 + offsetof(ImplementationUseVolumeDescriptorBody, implementationId) == 352);
static_assert(16 + offsetof(ImplementationUseVolumeDescriptorBody, implementationUse) == 384);

}  // namespace udf

// The implementation use volume descriptor with the UDF LV Info: CS0 and both identifiers with
// the OS class; "*UDF LV Info" carries 1.02 until the writer sets the image's revision.
class CUDF_ImplementationUseVolumeDescriptor
    : public CUDF_FixedDescriptor<udf::ImplementationUseVolumeDescriptorBody, 4> {
 public:
  CUDF_ImplementationUseVolumeDescriptor(uint8_t osClass, int serialFlag);
};
