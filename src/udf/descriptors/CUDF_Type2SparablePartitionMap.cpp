/*
 * Supplies the sparable-specific last 24 bytes of a type-2 partition map: the packet length and
 * where the two sparing tables lie. They are fixed at construction and copied out by WriteTail
 * during serialization.
 */
#include "udf/descriptors/CUDF_Type2SparablePartitionMap.h"

#include <cstring>

namespace {

// The image always records both copies of the sparing table.
constexpr uint8_t kSparingTableCount = 2;

}  // namespace

CUDF_Type2SparablePartitionMap::CUDF_Type2SparablePartitionMap(uint32_t tableSize,
                                                               uint32_t location1,
                                                               uint32_t location2,
                                                               uint8_t osClass,
                                                               uint16_t packetLength)
    : CUDF_Type2PartitionMap(udf::kUdfSparablePartition, udf::kUdf201, osClass) {
  m_tail.packetLength = packetLength;
  m_tail.numberOfSparingTables = kSparingTableCount;
  m_tail.sizeOfEachSparingTable = tableSize;
  // The record has room for four locations; the last two stay 0, and numberOfSparingTables tells a
  // reader to use only the first two.
  m_tail.locationsOfSparingTables[0] = location1;
  m_tail.locationsOfSparingTables[1] = location2;
}

void CUDF_Type2SparablePartitionMap::WriteTail(unsigned char* tail) const {
  std::memcpy(tail, &m_tail, sizeof m_tail);
}
