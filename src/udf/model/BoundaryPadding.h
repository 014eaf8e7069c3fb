#pragma once
#include <cstdint>

#include "udf/model/IPaddingStrategy.h"

namespace udf {

// Makes the next structure start where its position plus offset is a multiple of boundary.
class BoundaryPadding : public IPaddingStrategy {
 public:
  BoundaryPadding(int64_t boundary, int64_t offset);

  int64_t GetPadding(const IFSStructureUDF* pad, const IPositionManager& pm) const override;

 private:
  int64_t m_boundary;
  int64_t m_offset;
};

}  // namespace udf
