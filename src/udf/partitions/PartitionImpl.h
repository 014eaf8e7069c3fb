#pragma once
#include <cstdint>

#include "udf/partitions/IPartition.h"

namespace udf {

class IFSStructureUDF;
class IPositionManager;

// The common part of the partitions: the reference number and where the bounding structures'
// blocks are asked for. No partition caches a block, since the layout moves until it is done.
class PartitionImpl : public IPartition {
 public:
  uint32_t GetNumber() const override { return m_number; }

 protected:
  // The position manager (the structure tree) is not owned.
  PartitionImpl(uint32_t number, const IPositionManager* positionManager, int64_t blockSize);

  // The first block of the structure and the whole blocks it fills, as the layout stands now.
  int64_t BlockOf(const IFSStructureUDF& structure) const;
  int64_t BlockCountOf(const IFSStructureUDF& structure) const;

 private:
  uint32_t m_number;
  const IPositionManager* m_positionManager;
  int64_t m_blockSize;
};

}  // namespace udf
