#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>

#include "portable/CDynArray.h"
#include "udf/descriptors/CUDF_DescriptorTag.h"
#include "udf/descriptors/EntityIdentifier.h"
#include "udf/descriptors/UdfTimestamp.h"

namespace udf {

// ECMA-167 3/10.10, the fixed fields between the tag and the two tables.
struct LogicalVolumeIntegrityBodyRecord {
  TimestampRecord recordingDateAndTime;                      // 3/10.10.2
  boost::endian::little_uint32_t integrityType;              // 3/10.10.3
  boost::endian::little_uint32_t nextIntegrityExtentLength;  // 3/10.10.4 (extent_ad)
  boost::endian::little_uint32_t nextIntegrityExtentLocation;
  // 3/10.10.5, the logical volume contents use: the logical volume header of 4/14.15.
  boost::endian::little_uint64_t nextUniqueId;
  uint8_t reserved[24];
  boost::endian::little_uint32_t numberOfPartitions;         // 3/10.10.6
  boost::endian::little_uint32_t lengthOfImplementationUse;  // 3/10.10.7
};

static_assert(sizeof(LogicalVolumeIntegrityBodyRecord) == 64);
static_assert(offsetof(LogicalVolumeIntegrityBodyRecord, integrityType) == 28 - 16);
static_assert(offsetof(LogicalVolumeIntegrityBodyRecord, nextUniqueId) == 40 - 16);
static_assert(offsetof(LogicalVolumeIntegrityBodyRecord, numberOfPartitions) == 72 - 16);

// OSTA UDF 2.2.6.4: the implementation use of the integrity descriptor, without the free
// implementation bytes at its end (none are written).
struct LogicalVolumeIntegrityImplementationUseRecord {
  EntityIdentifierRecord implementationIdentifier;
  boost::endian::little_uint32_t numberOfFiles;
  boost::endian::little_uint32_t numberOfDirectories;
  boost::endian::little_uint16_t minimumUdfReadRevision;
  boost::endian::little_uint16_t minimumUdfWriteRevision;
  boost::endian::little_uint16_t maximumUdfWriteRevision;
};

static_assert(sizeof(LogicalVolumeIntegrityImplementationUseRecord) == 46);
static_assert(offsetof(LogicalVolumeIntegrityImplementationUseRecord, numberOfFiles) == 32);
static_assert(offsetof(LogicalVolumeIntegrityImplementationUseRecord, minimumUdfReadRevision) ==
              40);

}  // namespace udf

// The logical volume integrity descriptor: whether the volume was closed, the next unique id,
// per partition its free and total blocks, and the implementation use.
class CUDF_LogicalVolumeIntegrityDescriptor : public CUDF_DescriptorTag {
 public:
  static constexpr uint16_t kTagIdentifier = 9;
  static constexpr uint32_t kFixedSize = kTagSize + sizeof(udf::LogicalVolumeIntegrityBodyRecord);
  static constexpr uint32_t kImplementationUseLength =
      sizeof(udf::LogicalVolumeIntegrityImplementationUseRecord);
  static constexpr uint32_t kOpenIntegrity = 0;
  static constexpr uint32_t kCloseIntegrity = 1;
  // A table entry that says nothing (ECMA-167 3/10.10.8, 3/10.10.9).
  static constexpr uint32_t kNotSpecified = 0xFFFFFFFF;

  CUDF_LogicalVolumeIntegrityDescriptor(uint32_t nextUniqueIdLow, uint32_t nextUniqueIdHigh,
                                        int serialFlag);

  // A local broken-down time.
  void SetRecordingDateAndTime(const std::tm& localTime);
  void SetIntegrityType(uint32_t integrityType);
  // One entry in each table, or none when either cannot be added.
  bool AddPartition(uint32_t freeSpace, uint32_t size);
  uint32_t GetNumberOfPartitions() const { return static_cast<uint32_t>(m_sizeTable.GetSize()); }
  // Empty when the bytes cannot be kept.
  bool SetImplementationUse(std::span<const unsigned char, kImplementationUseLength> bytes);

  uint32_t GetSize() const override;
  unsigned char* WriteTo(unsigned char* destination) const override;

 private:
  udf::LogicalVolumeIntegrityBodyRecord MakeBodyRecord() const;

  uint64_t m_nextUniqueId;
  udf::TimestampRecord m_recordingDateAndTime{};
  uint32_t m_integrityType = kOpenIntegrity;
  CDynArray<unsigned int> m_freeSpaceTable;
  CDynArray<unsigned int> m_sizeTable;
  CDynArray<unsigned char> m_implementationUse;
};
