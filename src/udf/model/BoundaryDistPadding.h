#pragma once
#include <cstdint>

#include "udf/model/IPaddingStrategy.h"

namespace udf {

// Aligns the next structure to a multiple of boundary bytes counted from the start of other.
class BoundaryDistPadding : public IPaddingStrategy {
 public:
  BoundaryDistPadding(const IFSStructureUDF* other, int64_t boundary);

  int64_t GetPadding(const IFSStructureUDF* pad, const IPositionManager& pm) const override;

 private:
  const IFSStructureUDF* m_other;  // not owned
  int64_t m_boundary;
};

}  // namespace udf
