/*
 * Converts a fixed start sector to a block address through the partition, ignoring the position
 * manager and block size because the data does not move with the layout.
 */
#include "udf/model/CImportedExtent.h"

#include "udf/partitions/IPartition.h"

namespace udf {

CImportedExtent::CImportedExtent(IPartition* partition, int64_t startSector,
                                 int64_t length, int type)
    : m_partition(partition), m_type(type), m_startSector(startSector), m_length(length) {}

void CImportedExtent::GetBlockAddress(BlockAddress& address, const IPositionManager&,
                                      int64_t) const {
  address = m_partition->ToBlock(SectorAddress(m_startSector));
}

}  // namespace udf
