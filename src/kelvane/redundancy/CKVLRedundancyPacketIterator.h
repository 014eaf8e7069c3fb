#pragma once
#include <cstdint>

#include "kelvane/redundancy/IKVLRedundancyGenerator.h"

namespace udf {

class CKVLRedundancyGenerator;

// Visits the data packets in order once per copy: the order their copies are written in.
class CKVLRedundancyPacketIterator : public IKVLRedundancyIterator {
 public:
  explicit CKVLRedundancyPacketIterator(const CKVLRedundancyGenerator& generator);
  bool Next() override;
  const KVLRedundancyRow& Current() const override { return m_current; }

 private:
  const CKVLRedundancyGenerator& m_generator;
  uint64_t m_index = 0;
  KVLRedundancyRow m_current;
};

}  // namespace udf
