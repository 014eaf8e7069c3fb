#pragma once
#include "udf/model/CFSStructureUDF.h"

namespace udf {

class CFSStructureISOFS;

// "ISO9660 PVD": the primary volume descriptor, the boot record of a bootable image, the
// supplementary (Joliet) volume descriptor and the set terminator of the bridge, from sector 16
// of the session. Before the bridge is prepared, or
// when its preparation failed, it is empty.
class CFSStructureISOPVD : public CFSStructureUDF {
 public:
  // The bridge is not owned and outlives this structure.
  explicit CFSStructureISOPVD(const CFSStructureISOFS* bridge);

  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  const CFSStructureISOFS* m_bridge;
};

}  // namespace udf
