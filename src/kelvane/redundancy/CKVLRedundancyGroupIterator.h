#pragma once
#include <cstdint>

#include "kelvane/redundancy/IKVLRedundancyGenerator.h"

namespace udf {

class CKVLRedundancyGenerator;

// Walks the rows of the map from row 0.
class CKVLRedundancyGroupIterator : public IKVLRedundancyIterator {
 public:
  explicit CKVLRedundancyGroupIterator(const CKVLRedundancyGenerator& generator);
  bool Next() override;
  const KVLRedundancyRow& Current() const override { return m_current; }

 private:
  const CKVLRedundancyGenerator& m_generator;
  uint64_t m_index = 0;
  KVLRedundancyRow m_current;
};

}  // namespace udf
