#pragma once
#include <boost/shared_ptr.hpp>

#include "udf/partitions/PartitionImpl.h"

namespace udf {

class IVirtualAllocationTable;

// A partition whose blocks are the entries of a virtual allocation table, each mapped onto a
// block of the physical partition that holds the data.
class VirtualPartition : public PartitionImpl {
 public:
  // The table and the position manager are not owned; the physical partition is shared.
  VirtualPartition(uint32_t number, boost::shared_ptr<IPartition> physicalPartition,
                   const IVirtualAllocationTable* table, const IPositionManager* positionManager,
                   int64_t blockSize);

  bool ContainsSector(const SectorAddress& sector) const override;
  bool Contains(const BlockAddress& address) const override;
  SectorAddress ToSector(const BlockAddress& address) const override;
  BlockAddress ToBlock(const SectorAddress& sector) const override;
  // The number of entries of the table.
  int64_t GetLength() const override;

 private:
  boost::shared_ptr<IPartition> m_physicalPartition;
  const IVirtualAllocationTable* m_table;
};

}  // namespace udf
