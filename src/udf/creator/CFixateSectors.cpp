#include "udf/creator/CFixateSectors.h"

#include "udf/model/CFSStructureVAT.h"

CFixateSectors::CFixateSectors(udf::CFSStructureVAT* vat, const udf::IPositionManager* pm,
                               int64_t blockSize)
    : m_vat(vat), m_pm(pm), m_blockSize(blockSize) {}

bool CFixateSectors::Fixate() {
  if (m_vat && !m_vat->BuildVAT(*m_pm, m_blockSize)) return false;
  return true;
}
