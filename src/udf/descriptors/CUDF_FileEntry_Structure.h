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

// ECMA-167 4/14.9: the fixed fields of a file entry between the tag and its two areas.
struct FileEntryBodyRecord {
  IcbTagRecord icbTag;                                            // 4/14.9.2
  boost::endian::little_uint32_t uid;                             // 4/14.9.3
  boost::endian::little_uint32_t gid;                             // 4/14.9.4
  boost::endian::little_uint32_t permissions;                     // 4/14.9.5
  boost::endian::little_uint16_t fileLinkCount;                   // 4/14.9.6
  uint8_t recordFormat;                                           // 4/14.9.7
  uint8_t recordDisplayAttributes;                                // 4/14.9.8
  boost::endian::little_uint32_t recordLength;                    // 4/14.9.9
  boost::endian::little_uint64_t informationLength;               // 4/14.9.10
  boost::endian::little_uint64_t logicalBlocksRecorded;           // 4/14.9.11
  TimestampRecord accessTime;                                     // 4/14.9.12
  TimestampRecord modificationTime;                               // 4/14.9.13
  TimestampRecord attributeTime;                                  // 4/14.9.14
  boost::endian::little_uint32_t checkpoint;                      // 4/14.9.15
  LongAllocationDescriptorRecord extendedAttributeIcb;            // 4/14.9.16
  EntityIdentifierRecord implementationIdentifier;                // 4/14.9.17
  boost::endian::little_uint64_t uniqueId;                        // 4/14.9.18
  boost::endian::little_uint32_t lengthOfExtendedAttributes;      // 4/14.9.19
  boost::endian::little_uint32_t lengthOfAllocationDescriptors;   // 4/14.9.20
};

static_assert(sizeof(FileEntryBodyRecord) == 176 - 16);
static_assert(offsetof(FileEntryBodyRecord, informationLength) == 56 - 16);
static_assert(offsetof(FileEntryBodyRecord, accessTime) == 72 - 16);
static_assert(offsetof(FileEntryBodyRecord, implementationIdentifier) == 128 - 16);
static_assert(offsetof(FileEntryBodyRecord, lengthOfAllocationDescriptors) == 172 - 16);

}  // namespace udf

// The fields of a file entry (tag 261) and its two byte areas: extended attributes, then
// allocation descriptors. The two length fields always follow the areas when it is written.
class CUDF_FileEntry_Structure : public CUDF_DescriptorTag {
 public:
  using Body = udf::FileEntryBodyRecord;
  static constexpr uint32_t kFixedSize = kTagSize + sizeof(Body);

  Body& Fields() { return m_body; }
  const Body& Fields() const { return m_body; }
  CDynArray<unsigned char>& ExtendedAttributes() { return m_extendedAttributes; }
  const CDynArray<unsigned char>& ExtendedAttributes() const { return m_extendedAttributes; }
  CDynArray<unsigned char>& AllocationDescriptors() { return m_allocationDescriptors; }
  const CDynArray<unsigned char>& AllocationDescriptors() const { return m_allocationDescriptors; }

 protected:
  CUDF_FileEntry_Structure(uint16_t identifier, int serialFlag)
      : CUDF_DescriptorTag(identifier, 2, serialFlag) {}

 private:
  Body m_body{};
  CDynArray<unsigned char> m_extendedAttributes;
  CDynArray<unsigned char> m_allocationDescriptors;
};
