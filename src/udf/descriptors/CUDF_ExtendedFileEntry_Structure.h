#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

#include "portable/CDynArray.h"
#include "udf/descriptors/AllocationDescriptors.h"
#include "udf/descriptors/CUDF_DescriptorTag.h"
#include "udf/descriptors/EntityIdentifier.h"
#include "udf/descriptors/IcbTagRecord.h"
#include "udf/descriptors/UdfTimestamp.h"

namespace udf {

// ECMA-167 4/14.17: the fixed fields of an extended file entry between the tag and its two
// areas.
struct ExtendedFileEntryBodyRecord {
  IcbTagRecord icbTag;                                            // 4/14.17.2
  boost::endian::little_uint32_t uid;                             // 4/14.17.3
  boost::endian::little_uint32_t gid;                             // 4/14.17.4
  boost::endian::little_uint32_t permissions;                     // 4/14.17.5
  boost::endian::little_uint16_t fileLinkCount;                   // 4/14.17.6
  uint8_t recordFormat;                                           // 4/14.17.7
  uint8_t recordDisplayAttributes;                                // 4/14.17.8
  boost::endian::little_uint32_t recordLength;                    // 4/14.17.9
  boost::endian::little_uint64_t informationLength;               // 4/14.17.10
  boost::endian::little_uint64_t objectSize;                      // 4/14.17.11
  boost::endian::little_uint64_t logicalBlocksRecorded;           // 4/14.17.12
  TimestampRecord accessTime;                                     // 4/14.17.13
  TimestampRecord modificationTime;                               // 4/14.17.14
  TimestampRecord creationTime;                                   // 4/14.17.15
  TimestampRecord attributeTime;                                  // 4/14.17.16
  boost::endian::little_uint32_t checkpoint;                      // 4/14.17.17
  boost::endian::little_uint32_t reserved;                        // 4/14.17.18
  LongAllocationDescriptorRecord extendedAttributeIcb;            // 4/14.17.19
  LongAllocationDescriptorRecord streamDirectoryIcb;              // 4/14.17.20
  EntityIdentifierRecord implementationIdentifier;                // 4/14.17.21
  boost::endian::little_uint64_t uniqueId;                        // 4/14.17.22
  boost::endian::little_uint32_t lengthOfExtendedAttributes;      // 4/14.17.23
  boost::endian::little_uint32_t lengthOfAllocationDescriptors;   // 4/14.17.24
};

static_assert(sizeof(ExtendedFileEntryBodyRecord) == 216 - 16);
static_assert(offsetof(ExtendedFileEntryBodyRecord, objectSize) == 64 - 16);
static_assert(offsetof(ExtendedFileEntryBodyRecord, creationTime) == 104 - 16);
static_assert(offsetof(ExtendedFileEntryBodyRecord, streamDirectoryIcb) == 152 - 16);
static_assert(offsetof(ExtendedFileEntryBodyRecord, lengthOfAllocationDescriptors) == 212 - 16);

}  // namespace udf

// The fields of an extended file entry (tag 266) and its two byte areas: extended attributes,
// then allocation descriptors. The two length fields always follow the areas when it is written.
class CUDF_ExtendedFileEntry_Structure : public CUDF_DescriptorTag {
 public:
  using Body = udf::ExtendedFileEntryBodyRecord;
  static constexpr uint32_t kFixedSize = kTagSize + sizeof(Body);

  Body& Fields() { return m_body; }
  const Body& Fields() const { return m_body; }
  CDynArray<unsigned char>& ExtendedAttributes() { return m_extendedAttributes; }
  const CDynArray<unsigned char>& ExtendedAttributes() const { return m_extendedAttributes; }
  CDynArray<unsigned char>& AllocationDescriptors() { return m_allocationDescriptors; }
  const CDynArray<unsigned char>& AllocationDescriptors() const { return m_allocationDescriptors; }

 protected:
  CUDF_ExtendedFileEntry_Structure(uint16_t identifier, int serialFlag)
      : CUDF_DescriptorTag(identifier, 2, serialFlag) {}

 private:
  Body m_body{};
  CDynArray<unsigned char> m_extendedAttributes;
  CDynArray<unsigned char> m_allocationDescriptors;
};
