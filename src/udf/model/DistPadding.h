#pragma once
#include <cstdint>

#include "udf/model/IPaddingStrategy.h"

namespace udf {

// Makes the next structure start distance bytes after the start of other, or directly behind
// the padding when that already lies farther from other.
class DistPadding : public IPaddingStrategy {
 public:
  DistPadding(const IFSStructureUDF* other, int64_t distance);

  int64_t GetPadding(const IFSStructureUDF* pad, const IPositionManager& pm) const override;

 private:
  const IFSStructureUDF* m_other;  // not owned
  int64_t m_distance;
};

}  // namespace udf
