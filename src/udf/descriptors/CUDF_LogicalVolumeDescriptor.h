#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

#include "portable/CDynArray.h"
#include "udf/descriptors/CUDF_DescriptorTag.h"
#include "udf/descriptors/Charspec.h"
#include "udf/descriptors/EntityIdentifier.h"
#include "udf/descriptors/ExtentDescriptorRecord.h"
#include "udf/descriptors/UdfRevision.h"

class CUDF_Type2PartitionMap;

namespace udf {

// ECMA-167 3/10.6 behind the tag, up to the partition maps.
struct LogicalVolumeDescriptorBody {
  boost::endian::little_uint32_t volumeDescriptorSequenceNumber;  // 3/10.6.2
  CharspecRecord descriptorCharacterSet;                          // 3/10.6.3
  uint8_t logicalVolumeIdentifier[128];                           // 3/10.6.4
  boost::endian::little_uint32_t logicalBlockSize;                // 3/10.6.5
  EntityIdentifierRecord domainIdentifier;                        // 3/10.6.6
  // 3/10.6.7 as OSTA UDF fills it: the long allocation descriptor (4/14.14.2) of the file set
  // descriptor.
  boost::endian::little_uint32_t fileSetDescriptorExtentLength;
  boost::endian::little_uint32_t fileSetDescriptorLogicalBlockNumber;
  boost::endian::little_uint16_t fileSetDescriptorPartitionReferenceNumber;
  uint8_t fileSetDescriptorImplementationUse[6];
  // 3/10.6.8 and 3/10.6.9: written from the map table, whatever they hold here.
  boost::endian::little_uint32_t mapTableLength;
  boost::endian::little_uint32_t numberOfPartitionMaps;
  EntityIdentifierRecord implementationIdentifier;                // 3/10.6.10
  uint8_t implementationUse[128];                                 // 3/10.6.11
  ExtentDescriptorRecord integritySequenceExtent;                 // 3/10.6.12
};

static_assert(sizeof(LogicalVolumeDescriptorBody) == 440 - 16);
static_assert(16 + offsetof(LogicalVolumeDescriptorBody, descriptorCharacterSet) == 20);
static_assert(16 + offsetof(LogicalVolumeDescriptorBody, logicalVolumeIdentifier) == 84);
static_assert(16 + offsetof(LogicalVolumeDescriptorBody, logicalBlockSize) == 212);
static_assert(16 + offsetof(LogicalVolumeDescriptorBody, domainIdentifier) == 216);
static_assert(16 + offsetof(LogicalVolumeDescriptorBody, fileSetDescriptorExtentLength) == 248);
static_assert(16 + offsetof(LogicalVolumeDescriptorBody, fileSetDescriptorPartitionReferenceNumber) == 256);
static_assert(16 + offsetof(LogicalVolumeDescriptorBody, mapTableLength) == 264);
static_assert(16 + offsetof(LogicalVolumeDescriptorBody, implementationIdentifier) == 272);
static_assert(16 + offsetof(LogicalVolumeDescriptorBody, integritySequenceExtent) == 432);

// ECMA-167 3/10.7.2.
struct Type1PartitionMapRecord {
  uint8_t partitionMapType;
  uint8_t partitionMapLength;
  boost::endian::little_uint16_t volumeSequenceNumber;
  boost::endian::little_uint16_t partitionNumber;
};

static_assert(sizeof(Type1PartitionMapRecord) == 6);

}  // namespace udf

// The logical volume descriptor with its partition maps, kept as the bytes of the map table and
// their count. A write-protected volume says so in its domain identifier, which carries 1.02
// until the writer sets the image's revision. A map operation that fails (out of memory) leaves
// no map at all and answers false.
class CUDF_LogicalVolumeDescriptor : public CUDF_DescriptorTag {
 public:
  static constexpr uint16_t kTagIdentifier = 6;
  static constexpr uint32_t kFixedSize = kTagSize + sizeof(udf::LogicalVolumeDescriptorBody);

  CUDF_LogicalVolumeDescriptor(uint8_t osClass, bool writable, int serialFlag);

  uint32_t GetSize() const override;
  unsigned char* WriteTo(unsigned char* destination) const override;

  // Only the type-1 map of partition 0.
  virtual bool SetType1Map();
  // Only the sparable map.
  virtual bool AddSparableMap(uint32_t tableSize, uint32_t location1, uint32_t location2,
                              uint8_t osClass, uint16_t packetLength, udf::UdfRevision revision);
  virtual bool AddMetadataMap(uint32_t fileLocation, uint32_t mirrorLocation,
                              uint32_t bitmapLocation, bool duplicate, uint32_t allocationUnitSize,
                              uint16_t alignmentUnitSize, uint8_t osClass,
                              udf::UdfRevision revision);
  virtual bool AppendMap(const CUDF_Type2PartitionMap& map);
  virtual bool ReplaceMaps(const CUDF_Type2PartitionMap& map);
  virtual bool AddVirtualMap(uint8_t osClass, udf::UdfRevision revision);

  udf::LogicalVolumeDescriptorBody& GetBody() { return m_body; }
  const udf::LogicalVolumeDescriptorBody& GetBody() const { return m_body; }
  uint32_t GetMapCount() const { return m_mapCount; }
  uint32_t GetMapTableLength() const { return static_cast<uint32_t>(m_maps.size()); }

 private:
  bool AppendMapBytes(const unsigned char* bytes, size_t length);
  void RemoveAllMaps();

  udf::LogicalVolumeDescriptorBody m_body{};
  CDynArray<unsigned char> m_maps;
  uint32_t m_mapCount = 0;
};
