/*
 * Presets the parts of a primary volume descriptor that do not depend on the volume's content. The
 * constructor passes the serial flag to the base, then writes into the body that GetBody()
 * exposes, so later setters work on the same body.
 */
#include "udf/descriptors/CUDF_PrimaryVolumeDescriptor.h"

namespace {

constexpr uint16_t kOneVolume = 1;
constexpr uint16_t kUdfInterchangeLevel = 2;
// Bit 0 alone: CS0 is the only character set the descriptors use.
constexpr uint32_t kCs0Only = 1;

}  // namespace

CUDF_PrimaryVolumeDescriptor::CUDF_PrimaryVolumeDescriptor(uint8_t osClass, int serialFlag)
    : CUDF_FixedDescriptor(serialFlag) {
  udf::PrimaryVolumeDescriptorBody& body = GetBody();
  // Number and maximum are equal: this is volume 1 of 1.
  body.volumeSequenceNumber = kOneVolume;
  body.maximumVolumeSequenceNumber = kOneVolume;
  body.interchangeLevel = kUdfInterchangeLevel;
  body.maximumInterchangeLevel = kUdfInterchangeLevel;
  body.characterSetList = kCs0Only;
  body.maximumCharacterSetList = kCs0Only;
  body.descriptorCharacterSet = udf::MakeCs0Charspec();
  body.explanatoryCharacterSet = udf::MakeCs0Charspec();
  body.implementationIdentifier = udf::MakeImplementationIdentifier(osClass);
}
