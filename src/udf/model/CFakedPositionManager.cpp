/*
 * Overrides the position of one structure and forwards the other queries to the real manager.
 * DumpPatchedStructure builds such a view for a single Write call, leaving the real layout's
 * positions as they were. The real manager is held by reference and must outlive the view.
 */
#include "udf/model/CFakedPositionManager.h"

#include "udf/model/IFSStructureUDF.h"

namespace udf {

CFakedPositionManager::CFakedPositionManager(const IPositionManager& real,
                                             const IFSStructureUDF* structure,
                                             int64_t patchedPosition)
    : m_real(real), m_structure(structure), m_patchedPosition(patchedPosition) {}

int64_t CFakedPositionManager::GetPosition(const IFSStructureUDF* structure) const {
  return structure == m_structure ? m_patchedPosition : m_real.GetPosition(structure);
}

int64_t CFakedPositionManager::GetSize(const IFSStructureUDF* structure) const {
  return m_real.GetSize(structure);
}

void CFakedPositionManager::InvalidateAt(const IFSStructureUDF* structure) const {
  m_real.InvalidateAt(structure);
}

// Lookups by position are not patched: the patched position still yields what the real layout has
// there.
IFSStructureUDF* CFakedPositionManager::GetStructureAt(int64_t position) const {
  return m_real.GetStructureAt(position);
}

IFSStructureUDF* CFakedPositionManager::FindStructureAt(int64_t position,
                                                        const IFSStructureUDF* hint) const {
  return m_real.FindStructureAt(position, hint);
}

bool DumpPatchedStructure(IDataReceiver& receiver, IFSStructureUDF* structure, int64_t block,
                          const IPositionManager& pm, int64_t blockSize) {
  // Positions are in bytes, so block 256 with 2048-byte blocks becomes 524288.
  const CFakedPositionManager faked(pm, structure, block * blockSize);
  return structure->Write(faked, receiver, blockSize);
}

}  // namespace udf
