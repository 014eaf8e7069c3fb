#pragma once
#include "udf/model/CFSStructureUDF.h"
#include "udf/descriptors/UdfRevision.h"

namespace udf {

// The volume recognition sequence: BEA01, the NSR descriptor of the revision, TEA01. Each
// descriptor begins at a block start and takes its 2048 bytes, so a block smaller than that
// gives each descriptor as many blocks as it fills.
class CFSStructureVSDS : public CFSStructureUDF {
 public:
  explicit CFSStructureVSDS(UdfRevision revision);

  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  static int64_t GetDescriptorStride(int64_t blockSize);

  UdfRevision m_revision;
};

}  // namespace udf
