#pragma once
#include <cstdint>

#include "udf/creator/IFixateSectors.h"

namespace udf {
class CFSStructureVAT;
class IPositionManager;
}  // namespace udf

// What is settled once the layout is final: the virtual allocation table, when the volume has
// one, maps the structures onto the blocks they were placed at.
class CFixateSectors : public udf::IFixateSectors {
 public:
  // Nothing is owned; the table may be null.
  CFixateSectors(udf::CFSStructureVAT* vat, const udf::IPositionManager* pm, int64_t blockSize);

  bool Fixate() override;

 private:
  udf::CFSStructureVAT* m_vat;
  const udf::IPositionManager* m_pm;
  int64_t m_blockSize;
};
