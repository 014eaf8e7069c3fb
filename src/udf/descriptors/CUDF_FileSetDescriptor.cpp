/*
 * Fills a file set descriptor with its starting values and writes it as the tag followed by the
 * fixed record. The constructor hands the zeroed record to InitFileSetDescriptor; callers reach
 * the remaining fields, such as the root directory ICB, through Fields() before WriteTo.
 */
#include "udf/descriptors/CUDF_FileSetDescriptor.h"

#include <cstring>

namespace {
constexpr uint16_t kInterchangeLevel = 3;
// Bit 0: CS0 only.
constexpr uint32_t kCharacterSetCs0 = 1;
}  // namespace

CUDF_FileSetDescriptor::CUDF_FileSetDescriptor(const std::tm& recordingTime, uint8_t domainFlags,
                                               int serialFlag)
    : CUDF_DescriptorTag(kTagIdentifier, 2, serialFlag) {
  InitFileSetDescriptor(*this, recordingTime, domainFlags);
}

uint32_t CUDF_FileSetDescriptor::GetSize() const { return kSize; }

unsigned char* CUDF_FileSetDescriptor::WriteTo(unsigned char* destination) const {
  unsigned char* position = CUDF_DescriptorTag::WriteTo(destination);
  std::memcpy(position, &m_body, sizeof m_body);
  return position + sizeof m_body;
}

// Sets only the fields named here. Called on a descriptor already in use, it resets these and
// leaves the identifiers, file set number and ICBs as they were.
void InitFileSetDescriptor(CUDF_FileSetDescriptor& descriptor, const std::tm& recordingTime,
                           uint8_t domainFlags) {
  udf::FileSetBodyRecord& fields = descriptor.Fields();
  fields.recordingDateAndTime = udf::MakeUdfTimestamp(recordingTime);
  fields.interchangeLevel = kInterchangeLevel;
  fields.maximumInterchangeLevel = kInterchangeLevel;
  fields.characterSetList = kCharacterSetCs0;
  fields.maximumCharacterSetList = kCharacterSetCs0;
  fields.logicalVolumeIdentifierCharacterSet = udf::MakeCs0Charspec();
  fields.fileSetCharacterSet = udf::MakeCs0Charspec();
  fields.domainIdentifier = udf::MakeDomainIdentifier(udf::kUdf102, domainFlags);
}
