#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "udf/descriptors/AllocationDescriptors.h"
#include "udf/descriptors/CUDF_DescriptorTag.h"
#include "udf/descriptors/Charspec.h"
#include "udf/descriptors/EntityIdentifier.h"
#include "udf/descriptors/UdfTimestamp.h"

namespace udf {

// ECMA-167 4/14.1: everything after the tag of a file set descriptor.
struct FileSetBodyRecord {
  TimestampRecord recordingDateAndTime;                    // 4/14.1.2
  boost::endian::little_uint16_t interchangeLevel;         // 4/14.1.3
  boost::endian::little_uint16_t maximumInterchangeLevel;  // 4/14.1.4
  boost::endian::little_uint32_t characterSetList;         // 4/14.1.5
  boost::endian::little_uint32_t maximumCharacterSetList;  // 4/14.1.6
  boost::endian::little_uint32_t fileSetNumber;            // 4/14.1.7
  boost::endian::little_uint32_t fileSetDescriptorNumber;  // 4/14.1.8
  CharspecRecord logicalVolumeIdentifierCharacterSet;      // 4/14.1.9
  unsigned char logicalVolumeIdentifier[128];              // 4/14.1.10
  CharspecRecord fileSetCharacterSet;                      // 4/14.1.11
  unsigned char fileSetIdentifier[32];                     // 4/14.1.12
  unsigned char copyrightFileIdentifier[32];               // 4/14.1.13
  unsigned char abstractFileIdentifier[32];                // 4/14.1.14
  LongAllocationDescriptorRecord rootDirectoryIcb;         // 4/14.1.15
  EntityIdentifierRecord domainIdentifier;                 // 4/14.1.16
  LongAllocationDescriptorRecord nextExtent;               // 4/14.1.17
  LongAllocationDescriptorRecord systemStreamDirectoryIcb; // 4/14.1.18
  uint8_t reserved[32];                                    // 4/14.1.19
};

static_assert(sizeof(FileSetBodyRecord) == 512 - 16);
static_assert(offsetof(FileSetBodyRecord, logicalVolumeIdentifierCharacterSet) == 48 - 16);
static_assert(offsetof(FileSetBodyRecord, fileSetIdentifier) == 304 - 16);
static_assert(offsetof(FileSetBodyRecord, rootDirectoryIcb) == 400 - 16);
static_assert(offsetof(FileSetBodyRecord, systemStreamDirectoryIcb) == 464 - 16);

}  // namespace udf

// The file set descriptor: where the root directory and the system stream directory of the
// file set begin, and the file set's identifiers.
class CUDF_FileSetDescriptor : public CUDF_DescriptorTag {
 public:
  static constexpr uint16_t kTagIdentifier = 256;
  static constexpr uint32_t kSize = 512;

  // recordingTime: a local broken-down time. The defaults of InitFileSetDescriptor.
  CUDF_FileSetDescriptor(const std::tm& recordingTime, uint8_t domainFlags, int serialFlag);

  udf::FileSetBodyRecord& Fields() { return m_body; }
  const udf::FileSetBodyRecord& Fields() const { return m_body; }

  uint32_t GetSize() const override;
  unsigned char* WriteTo(unsigned char* destination) const override;

 private:
  udf::FileSetBodyRecord m_body{};
};

// Recording time, interchange level 3, character set CS0 for both identifiers, file set 0 and
// the domain identifier with the domain flags and a revision to be replaced by the image's.
void InitFileSetDescriptor(CUDF_FileSetDescriptor& descriptor, const std::tm& recordingTime,
                           uint8_t domainFlags);
