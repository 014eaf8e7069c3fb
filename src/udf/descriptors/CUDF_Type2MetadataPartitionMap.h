#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

#include "udf/descriptors/CUDF_Type2PartitionMap.h"

namespace udf {

// OSTA UDF 2.2.10, bytes 40-63 of the map.
struct MetadataPartitionMapTail {
  boost::endian::little_uint32_t metadataFileLocation;
  boost::endian::little_uint32_t metadataMirrorFileLocation;
  boost::endian::little_uint32_t metadataBitmapFileLocation;
  boost::endian::little_uint32_t allocationUnitSize;
  boost::endian::little_uint16_t alignmentUnitSize;
  uint8_t flags;
  uint8_t reserved[5];
};

static_assert(sizeof(MetadataPartitionMapTail) == CUDF_Type2PartitionMap::kTailSize);
static_assert(40 + offsetof(MetadataPartitionMapTail, allocationUnitSize) == 52);
static_assert(40 + offsetof(MetadataPartitionMapTail, alignmentUnitSize) == 56);
static_assert(40 + offsetof(MetadataPartitionMapTail, flags) == 58);

}  // namespace udf

// The map of the metadata partition: where its file, the mirror and the bitmap lie in the
// physical partition (0xFFFFFFFF: no bitmap), and whether the metadata is duplicated.
class CUDF_Type2MetadataPartitionMap : public CUDF_Type2PartitionMap {
 public:
  static constexpr uint32_t kNoBitmapFile = 0xFFFFFFFF;

  // The identifier carries 2.50 until SetRevision.
  CUDF_Type2MetadataPartitionMap(uint32_t fileLocation, uint32_t mirrorLocation,
                                 uint32_t bitmapLocation, bool duplicate,
                                 uint32_t allocationUnitSize, uint16_t alignmentUnitSize,
                                 uint8_t osClass);

 protected:
  void WriteTail(unsigned char* tail) const override;

 private:
  udf::MetadataPartitionMapTail m_tail{};
};
