/*
 * Presets the character set and both identifiers in the zeroed body; the volume identifier and the
 * LV info fields stay zero until filled through GetBody(), and the base class does the writing.
 */
#include "udf/descriptors/CUDF_ImplementationUseVolumeDescriptor.h"

CUDF_ImplementationUseVolumeDescriptor::CUDF_ImplementationUseVolumeDescriptor(uint8_t osClass,
                                                                               int serialFlag)
    : CUDF_FixedDescriptor(serialFlag) {
  udf::ImplementationUseVolumeDescriptorBody& body = GetBody();
  body.implementationIdentifier = udf::MakeUdfIdentifier(udf::kUdfLvInfo, udf::kUdf102, osClass);
  body.lvInformationCharacterSet = udf::MakeCs0Charspec();
  body.implementationId = udf::MakeImplementationIdentifier(osClass);
}
