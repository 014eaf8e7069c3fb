#pragma once
#include "udf/model/CFSStructureUDF.h"

namespace udf {

class CKVLState;

// The security information: the public key's id, the image's signature and the reliability
// entries.
class CFSStructureKVLDSI : public CFSStructureUDF {
 public:
  explicit CFSStructureKVLDSI(const CKVLState* state);
  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  const CKVLState* m_state;
};

}  // namespace udf
