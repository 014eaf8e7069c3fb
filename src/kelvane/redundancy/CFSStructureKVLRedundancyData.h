#pragma once
#include "udf/model/CFSStructureUDF.h"

namespace udf {

class CKVLRedundancySet;
class CKVLRedundancyWriteMode;
class ISerialisationProgress;

// The reliability packets of one entry, as its write mode produces them.
class CFSStructureKVLRedundancyData : public CFSStructureUDF {
 public:
  // set may be null; with one, its last partial packet is handed on before the packets are
  // made.
  CFSStructureKVLRedundancyData(CKVLRedundancyWriteMode* writeMode,
                                ISerialisationProgress* progress, CKVLRedundancySet* set);
  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;
  // The packets are made in one go, so only the whole structure can be written; a part would
  // come out as the whole and shift everything behind it.
  bool WritePart(int64_t offset, int64_t length, const IPositionManager& pm,
                 IDataReceiver& receiver, int64_t blockSize) override;

 private:
  CKVLRedundancyWriteMode* m_writeMode;
  ISerialisationProgress* m_progress;
  CKVLRedundancySet* m_set;
};

}  // namespace udf
