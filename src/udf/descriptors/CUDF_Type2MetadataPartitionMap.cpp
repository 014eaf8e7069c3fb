/*
 * Supplies the metadata-specific last 24 bytes of a type-2 partition map. The constructor fills
 * m_tail once, and WriteTail copies it when the base serializes the map.
 */
#include "udf/descriptors/CUDF_Type2MetadataPartitionMap.h"

#include <cstring>

namespace {

// OSTA UDF 2.2.10, flags bit 0: the metadata file is duplicated in the mirror.
constexpr uint8_t kDuplicateMetadata = 0x01;

}  // namespace

CUDF_Type2MetadataPartitionMap::CUDF_Type2MetadataPartitionMap(
    uint32_t fileLocation, uint32_t mirrorLocation, uint32_t bitmapLocation, bool duplicate,
    uint32_t allocationUnitSize, uint16_t alignmentUnitSize, uint8_t osClass)
    : CUDF_Type2PartitionMap(udf::kUdfMetadataPartition, udf::kUdf250, osClass) {
  m_tail.metadataFileLocation = fileLocation;
  m_tail.metadataMirrorFileLocation = mirrorLocation;
  // Stored as given, so a caller without a bitmap file passes kNoBitmapFile.
  m_tail.metadataBitmapFileLocation = bitmapLocation;
  m_tail.allocationUnitSize = allocationUnitSize;
  m_tail.alignmentUnitSize = alignmentUnitSize;
  m_tail.flags = duplicate ? kDuplicateMetadata : 0;
}

void CUDF_Type2MetadataPartitionMap::WriteTail(unsigned char* tail) const {
  // The header asserts that m_tail is exactly kTailSize bytes, so the copy ends where the map
  // does.
  std::memcpy(tail, &m_tail, sizeof m_tail);
}
