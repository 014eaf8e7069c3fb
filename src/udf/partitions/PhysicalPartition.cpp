#include "udf/partitions/PhysicalPartition.h"

#include <algorithm>

namespace udf {

PhysicalPartition::PhysicalPartition(uint32_t number, const IFSStructureUDF* startStructure,
                                     const IFSStructureUDF* endStructure,
                                     const IPositionManager* positionManager, int64_t blockSize)
    : PartitionImpl(number, positionManager, blockSize),
      m_startStructure(startStructure),
      m_endStructure(endStructure) {}

bool PhysicalPartition::ContainsSector(const SectorAddress& sector) const {
  return GetRange().ContainsSector(sector);
}

bool PhysicalPartition::Contains(const BlockAddress& address) const {
  return GetRange().Contains(address);
}

SectorAddress PhysicalPartition::ToSector(const BlockAddress& address) const {
  return GetRange().ToSector(address);
}

BlockAddress PhysicalPartition::ToBlock(const SectorAddress& sector) const {
  return GetRange().ToBlock(sector);
}

int64_t PhysicalPartition::GetLength() const { return GetRange().GetLength(); }

// Requests of sector 0 or below are dropped here rather than kept: kept, they would hide a
// later real request or cancel an earlier one.
void PhysicalPartition::LowerStart(int64_t sector) {
  if (sector <= 0) return;
  if (m_requestedStart == kNoRequest || sector < m_requestedStart) m_requestedStart = sector;
}

void PhysicalPartition::RaiseEnd(int64_t sector) {
  if (sector <= 0) return;
  if (m_requestedEnd == kNoRequest || sector > m_requestedEnd) m_requestedEnd = sector;
}

SectorRange PhysicalPartition::GetRange() const {
  if (!m_startStructure) return SectorRange::None();
  int64_t start = BlockOf(*m_startStructure);
  if (m_requestedStart != kNoRequest) start = std::min(start, m_requestedStart);
  if (!m_endStructure) return SectorRange(GetNumber(), start, start);
  int64_t end = BlockOf(*m_endStructure);
  if (m_requestedEnd != kNoRequest) end = std::max(end, m_requestedEnd);
  return SectorRange(GetNumber(), start, end);
}

}  // namespace udf
