#pragma once
#include "udf/partitions/PartitionImpl.h"

namespace udf {

// A partition whose end follows a layout structure.
class VariableEndPartition : public PartitionImpl {
 protected:
  // The end structure (null while there is none) is not owned.
  VariableEndPartition(uint32_t number, const IFSStructureUDF* endStructure,
                       const IPositionManager* positionManager, int64_t blockSize)
      : PartitionImpl(number, positionManager, blockSize), m_endStructure(endStructure) {}

  const IFSStructureUDF* GetEndStructure() const { return m_endStructure; }

 private:
  const IFSStructureUDF* m_endStructure;
};

}  // namespace udf
