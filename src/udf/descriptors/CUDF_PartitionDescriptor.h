#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

#include "udf/descriptors/CUDF_FixedDescriptor.h"
#include "udf/descriptors/EntityIdentifier.h"
#include "udf/descriptors/UdfRevision.h"

namespace udf {

// ECMA-167 4/14.3, the partition contents use of an NSR partition: five short allocation
// descriptors (length, then position in the partition), of which UDF records at most the
// unallocated space bitmap.
struct PartitionHeaderDescriptorRecord {
  boost::endian::little_uint32_t unallocatedSpaceTableLength;
  boost::endian::little_uint32_t unallocatedSpaceTablePosition;
  boost::endian::little_uint32_t unallocatedSpaceBitmapLength;
  boost::endian::little_uint32_t unallocatedSpaceBitmapPosition;
  boost::endian::little_uint32_t partitionIntegrityTableLength;
  boost::endian::little_uint32_t partitionIntegrityTablePosition;
  boost::endian::little_uint32_t freedSpaceTableLength;
  boost::endian::little_uint32_t freedSpaceTablePosition;
  boost::endian::little_uint32_t freedSpaceBitmapLength;
  boost::endian::little_uint32_t freedSpaceBitmapPosition;
  uint8_t reserved[88];
};

static_assert(sizeof(PartitionHeaderDescriptorRecord) == 128);
static_assert(offsetof(PartitionHeaderDescriptorRecord, unallocatedSpaceBitmapLength) == 8);

// ECMA-167 3/10.5 behind the tag.
struct PartitionDescriptorBody {
  boost::endian::little_uint32_t volumeDescriptorSequenceNumber;  // 3/10.5.2
  boost::endian::little_uint16_t partitionFlags;                  // 3/10.5.3
  boost::endian::little_uint16_t partitionNumber;                 // 3/10.5.4
  EntityIdentifierRecord partitionContents;                       // 3/10.5.5
  PartitionHeaderDescriptorRecord partitionContentsUse;           // 3/10.5.6
  boost::endian::little_uint32_t accessType;                      // 3/10.5.7
  boost::endian::little_uint32_t partitionStartingLocation;       // 3/10.5.8
  boost::endian::little_uint32_t partitionLength;                 // 3/10.5.9
  EntityIdentifierRecord implementationIdentifier;                // 3/10.5.10
  uint8_t implementationUse[128];                                 // 3/10.5.11
  uint8_t reserved[156];                                          // 3/10.5.12
};

static_assert(sizeof(PartitionDescriptorBody) == 512 - 16);
static_assert(16 + offsetof(PartitionDescriptorBody, partitionFlags) == 20);
static_assert(16 + offsetof(PartitionDescriptorBody, partitionContents) == 24);
static_assert(16 + offsetof(PartitionDescriptorBody, partitionContentsUse) == 56);
static_assert(16 + offsetof(PartitionDescriptorBody, accessType) == 184);
static_assert(16 + offsetof(PartitionDescriptorBody, partitionStartingLocation) == 188);
static_assert(16 + offsetof(PartitionDescriptorBody, implementationIdentifier) == 196);
static_assert(16 + offsetof(PartitionDescriptorBody, implementationUse) == 228);
static_assert(16 + offsetof(PartitionDescriptorBody, reserved) == 356);

}  // namespace udf

// The descriptor of the one allocated partition, number 0, holding "+NSR02" until the writer
// names the revision's contents. A protected partition marks its contents identifier so.
class CUDF_PartitionDescriptor : public CUDF_FixedDescriptor<udf::PartitionDescriptorBody, 5> {
 public:
  CUDF_PartitionDescriptor(uint8_t osClass, bool isProtected, int serialFlag);

  // "+NSR02" or "+NSR03" as the revision asks; the identifier's flags are kept.
  void SetContentsRevision(udf::UdfRevision revision);
};
