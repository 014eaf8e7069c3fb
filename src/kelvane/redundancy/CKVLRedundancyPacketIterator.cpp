#include "kelvane/redundancy/CKVLRedundancyPacketIterator.h"

#include "kelvane/redundancy/CKVLRedundancyGenerator.h"

namespace udf {

CKVLRedundancyPacketIterator::CKVLRedundancyPacketIterator(
    const CKVLRedundancyGenerator& generator)
    : m_generator(generator), m_current(generator.RowAt(generator.RowOf(0))) {}

bool CKVLRedundancyPacketIterator::Next() {
  const uint64_t end = m_generator.SlotCount();
  if (m_index >= end) return false;
  if (++m_index >= end) return false;
  m_current = m_generator.RowAt(m_generator.RowOf(m_index));
  return true;
}

}  // namespace udf
