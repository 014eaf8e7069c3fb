#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

#include "udf/descriptors/CUDF_Type2PartitionMap.h"

namespace udf {

// OSTA UDF 2.2.9, bytes 40-63 of the map.
struct SparablePartitionMapTail {
  boost::endian::little_uint16_t packetLength;
  uint8_t numberOfSparingTables;
  uint8_t reserved;
  boost::endian::little_uint32_t sizeOfEachSparingTable;
  boost::endian::little_uint32_t locationsOfSparingTables[4];
};

static_assert(sizeof(SparablePartitionMapTail) == CUDF_Type2PartitionMap::kTailSize);
static_assert(40 + offsetof(SparablePartitionMapTail, sizeOfEachSparingTable) == 44);
static_assert(40 + offsetof(SparablePartitionMapTail, locationsOfSparingTables) == 48);

}  // namespace udf

// The map of a sparable partition with its two sparing tables, located by absolute sector.
class CUDF_Type2SparablePartitionMap : public CUDF_Type2PartitionMap {
 public:
  // The identifier carries 2.01 until SetRevision.
  CUDF_Type2SparablePartitionMap(uint32_t tableSize, uint32_t location1, uint32_t location2,
                                 uint8_t osClass, uint16_t packetLength);

 protected:
  void WriteTail(unsigned char* tail) const override;

 private:
  udf::SparablePartitionMapTail m_tail{};
};
