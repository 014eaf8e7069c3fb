#pragma once
#include "udf/partitions/PartitionImpl.h"

namespace udf {

class IVirtualAllocationTable;

// A partition whose blocks are the entries of a virtual allocation table, each mapped onto a
// block of the physical partition that holds the data.
class VirtualPartition : public PartitionImpl {
 public:
  // None of the three is owned.
  VirtualPartition(uint32_t number, const IPartition* physicalPartition,
                   const IVirtualAllocationTable* table, const IPositionManager* positionManager,
                   int64_t blockSize);

  bool ContainsSector(const SectorAddress& sector) const override;
  bool Contains(const BlockAddress& address) const override;
  SectorAddress ToSector(const BlockAddress& address) const override;
  BlockAddress ToBlock(const SectorAddress& sector) const override;
  // The number of entries of the table.
  int64_t GetLength() const override;

 private:
  const IPartition* m_physicalPartition;
  const IVirtualAllocationTable* m_table;
};

}  // namespace udf
