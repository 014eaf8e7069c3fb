#pragma once
#include "udf/model/CFSStructureUDF.h"

namespace udf {

class IKVLRedundancyGenerator;

// The reliability map: per row its head packet, then its members, four bytes each.
class CFSStructureKVLRedundancyMap : public CFSStructureUDF {
 public:
  explicit CFSStructureKVLRedundancyMap(const IKVLRedundancyGenerator* generator);
  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  const IKVLRedundancyGenerator* m_generator;
};

}  // namespace udf
