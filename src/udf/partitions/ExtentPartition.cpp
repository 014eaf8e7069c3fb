#include "udf/partitions/ExtentPartition.h"

namespace udf {

ExtentPartition::ExtentPartition(uint32_t number, const IFSStructureUDF* startStructure,
                                 const IFSStructureUDF* endStructure, bool includeEnd,
                                 const IPositionManager* positionManager, int64_t blockSize)
    : VariableEndPartition(number, endStructure, positionManager, blockSize),
      m_startStructure(startStructure),
      m_includeEnd(includeEnd) {}

bool ExtentPartition::ContainsSector(const SectorAddress& sector) const {
  return GetRange().ContainsSector(sector);
}

bool ExtentPartition::Contains(const BlockAddress& address) const {
  return GetRange().Contains(address);
}

SectorAddress ExtentPartition::ToSector(const BlockAddress& address) const {
  return GetRange().ToSector(address);
}

BlockAddress ExtentPartition::ToBlock(const SectorAddress& sector) const {
  return GetRange().ToBlock(sector);
}

int64_t ExtentPartition::GetLength() const { return GetRange().GetLength(); }

SectorRange ExtentPartition::GetRange() const {
  if (!m_startStructure) return SectorRange::None();
  const int64_t start = BlockOf(*m_startStructure);
  const IFSStructureUDF* endStructure = GetEndStructure();
  if (!endStructure) return SectorRange(GetNumber(), start, start);
  const int64_t end = BlockOf(*endStructure) + (m_includeEnd ? BlockCountOf(*endStructure) : 0);
  return SectorRange(GetNumber(), start, end);
}

}  // namespace udf
