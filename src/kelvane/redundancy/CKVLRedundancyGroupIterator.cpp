#include "kelvane/redundancy/CKVLRedundancyGroupIterator.h"

#include "kelvane/redundancy/CKVLRedundancyGenerator.h"

namespace udf {

CKVLRedundancyGroupIterator::CKVLRedundancyGroupIterator(const CKVLRedundancyGenerator& generator)
    : m_generator(generator), m_current(generator.RowAt(0)) {}

bool CKVLRedundancyGroupIterator::Next() {
  if (m_index >= m_generator.GetRowCount()) return false;
  if (++m_index >= m_generator.GetRowCount()) return false;
  m_current = m_generator.RowAt(m_index);
  return true;
}

}  // namespace udf
