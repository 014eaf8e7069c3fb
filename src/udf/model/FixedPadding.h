#pragma once
#include <cstdint>

#include "udf/model/IPaddingStrategy.h"

namespace udf {

// A padding of a fixed length.
class FixedPadding : public IPaddingStrategy {
 public:
  explicit FixedPadding(int64_t bytes);

  int64_t GetPadding(const IFSStructureUDF* pad, const IPositionManager& pm) const override;

 private:
  int64_t m_bytes;
};

}  // namespace udf
