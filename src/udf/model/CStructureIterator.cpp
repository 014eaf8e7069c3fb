#include "udf/model/CStructureIterator.h"

namespace udf {

IStructureIterator* CStructureIterator::Clone() const {
  return new CStructureIterator(*m_nodes, m_current);
}

IFSStructureUDF* CStructureIterator::Get() const {
  return IsValid() ? m_nodes->At(m_current).structure : nullptr;
}

bool CStructureIterator::IsValid() const { return m_current != 0; }

void CStructureIterator::Next() {
  if (IsValid()) m_current = m_nodes->At(m_current).next;
}

}  // namespace udf
