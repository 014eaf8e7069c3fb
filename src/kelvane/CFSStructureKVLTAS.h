#pragma once
#include "udf/model/CFSStructureUDF.h"

namespace udf {

class CKVLState;

// The technology anchor: where a reader starts looking for the technology's structures.
class CFSStructureKVLTAS : public CFSStructureUDF {
 public:
  explicit CFSStructureKVLTAS(const CKVLState* state);
  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  const CKVLState* m_state;
};

}  // namespace udf
