#pragma once
#include <cstdint>

#include "udf/model/IPositionManager.h"

namespace udf {

class IDataReceiver;

// A position manager that puts one structure at another place and answers everything else as
// the real one does: a structure written through it describes itself (tag location, block
// address) as if it lay at the patched position.
class CFakedPositionManager : public IPositionManager {
 public:
  CFakedPositionManager(const IPositionManager& real, const IFSStructureUDF* structure,
                        int64_t patchedPosition);
  CFakedPositionManager(const CFakedPositionManager&) = delete;
  CFakedPositionManager& operator=(const CFakedPositionManager&) = delete;

  int64_t GetPosition(const IFSStructureUDF* structure) const override;
  int64_t GetSize(const IFSStructureUDF* structure) const override;
  void InvalidateAt(const IFSStructureUDF* structure) const override;
  IFSStructureUDF* GetStructureAt(int64_t position) const override;
  IFSStructureUDF* FindStructureAt(int64_t position, const IFSStructureUDF* hint) const override;

 private:
  const IPositionManager& m_real;
  const IFSStructureUDF* m_structure;
  int64_t m_patchedPosition;
};

// Writes structure with the bytes it would have at the given block.
bool DumpPatchedStructure(IDataReceiver& receiver, IFSStructureUDF* structure, int64_t block,
                          const IPositionManager& pm, int64_t blockSize);

}  // namespace udf
