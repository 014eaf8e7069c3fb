#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "udf/model/CFSStructureUDF.h"
#include "udf/model/IPaddingStrategy.h"
#include "udf/model/SharedBoundaryPadding.h"
#include "portable/PooledObject.h"

namespace udf {

// A run of zero bytes whose length its strategy computes from where the padding lies: it pushes
// the structure behind it to an address, a boundary or a distance from another structure.
class CFSStructurePad : public CFSStructureUDF, public PooledObject {
 public:
  // Takes ownership of the strategy, unless it is a shared one.
  explicit CFSStructurePad(IPaddingStrategy* strategy);

  // Every file has a padding, so the name is answered rather than kept.
  std::wstring GetName() const override { return L"Padding"; }

  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;
  bool WritePart(int64_t offset, int64_t length, const IPositionManager& pm,
                 IDataReceiver& receiver, int64_t blockSize) override;

 private:
  std::unique_ptr<IPaddingStrategy, PaddingStrategyRelease> m_strategy;
};

}  // namespace udf
