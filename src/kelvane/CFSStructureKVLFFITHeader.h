#pragma once
#include "udf/model/CFSStructureUDF.h"

namespace udf {

class CKVLState;

// The file table's header: what all protected files share and the passwords' check values.
class CFSStructureKVLFFITHeader : public CFSStructureUDF {
 public:
  explicit CFSStructureKVLFFITHeader(const CKVLState* state);
  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  const CKVLState* m_state;
};

}  // namespace udf
