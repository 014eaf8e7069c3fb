#pragma once
#include <string>

#include "udf/model/CFSStructureUDF.h"

namespace udf {

class CFSStructureKVLFileExtent;

// One protected file's line in the file table.
class CFSStructureKVLFFITEntry : public CFSStructureUDF {
 public:
  explicit CFSStructureKVLFFITEntry(const CFSStructureKVLFileExtent* extent);
  // Every protected file has a line, so the name is answered rather than kept.
  std::wstring GetName() const override { return L"Kelvane File Information"; }
  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  const CFSStructureKVLFileExtent* m_extent;
};

}  // namespace udf
