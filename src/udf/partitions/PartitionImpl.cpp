#include "udf/partitions/PartitionImpl.h"

#include "udf/model/StructureBlocks.h"

namespace udf {

PartitionImpl::PartitionImpl(uint32_t number, const IPositionManager* positionManager,
                             int64_t blockSize)
    : m_number(number), m_positionManager(positionManager), m_blockSize(blockSize) {}

int64_t PartitionImpl::BlockOf(const IFSStructureUDF& structure) const {
  return GetStructureBlock(structure, *m_positionManager, m_blockSize);
}

int64_t PartitionImpl::BlockCountOf(const IFSStructureUDF& structure) const {
  return GetStructureBlockCount(structure, *m_positionManager, m_blockSize);
}

}  // namespace udf
