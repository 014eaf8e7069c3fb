#include "udf/partitions/VirtualPartition.h"

#include <stdexcept>
#include <utility>

#include "udf/partitions/IVirtualAllocationTable.h"

namespace udf {

VirtualPartition::VirtualPartition(uint32_t number, const IPartition* physicalPartition,
                                   const IVirtualAllocationTable* table,
                                   const IPositionManager* positionManager, int64_t blockSize)
    : PartitionImpl(number, positionManager, blockSize),
      m_physicalPartition(physicalPartition),
      m_table(table) {}

bool VirtualPartition::ContainsSector(const SectorAddress& sector) const {
  return m_physicalPartition->ContainsSector(sector) &&
         m_table->ContainsPhysical(m_physicalPartition->ToBlock(sector));
}

// The table reads only the block, so the partition number is tested here: the block of another
// partition is no virtual block.
bool VirtualPartition::Contains(const BlockAddress& address) const {
  return address.GetPartition() == GetNumber() && m_table->ContainsVirtual(address) &&
         m_physicalPartition->Contains(m_table->ToPhysical(address));
}

SectorAddress VirtualPartition::ToSector(const BlockAddress& address) const {
  if (!Contains(address)) throw std::invalid_argument(kBlockAddressOutsidePartition);
  return m_physicalPartition->ToSector(m_table->ToPhysical(address));
}

BlockAddress VirtualPartition::ToBlock(const SectorAddress& sector) const {
  if (!ContainsSector(sector)) throw std::invalid_argument(kSectorAddressOutsidePartition);
  return m_table->ToVirtual(m_physicalPartition->ToBlock(sector));
}

int64_t VirtualPartition::GetLength() const { return m_table->GetEntryCount(); }

}  // namespace udf
