#pragma once
#include <cstdint>

#include "udf/model/CFSStructureUDF.h"
#include "udf/transfer/ISerialisationProgress.h"

namespace udf {

// Writes the bytes of another structure a second time (metadata mirrors, copies of technology
// structures). The mirrored structure is not owned; a clone cannot be cut.
class CFSStructureClone : public CFSStructureUDF {
 public:
  CFSStructureClone(IFSStructureUDF* mirrored, ISerialisationProgress* progress);

  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;
  bool WritePart(int64_t offset, int64_t length, const IPositionManager& pm,
                 IDataReceiver& receiver, int64_t blockSize) override;

 private:
  IFSStructureUDF* m_mirrored;
  ISerialisationProgress* m_progress;
};

}  // namespace udf
