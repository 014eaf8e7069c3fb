#pragma once
#include "udf/partitions/SectorRange.h"
#include "udf/partitions/VariableEndPartition.h"

namespace udf {

// A partition laid on the sectors of an extent of the layout (the metadata partition): from the
// first block of its start structure to the first block of its end structure, or to the end of
// the end structure's whole blocks when the end is included.
class ExtentPartition : public VariableEndPartition {
 public:
  // The structures (null while there is none) and the position manager are not owned.
  ExtentPartition(uint32_t number, const IFSStructureUDF* startStructure,
                  const IFSStructureUDF* endStructure, bool includeEnd,
                  const IPositionManager* positionManager, int64_t blockSize);

  bool ContainsSector(const SectorAddress& sector) const override;
  bool Contains(const BlockAddress& address) const override;
  SectorAddress ToSector(const BlockAddress& address) const override;
  BlockAddress ToBlock(const SectorAddress& sector) const override;
  // 0 without an end structure.
  int64_t GetLength() const override;

 private:
  SectorRange GetRange() const;

  const IFSStructureUDF* m_startStructure;
  bool m_includeEnd;
};

}  // namespace udf
