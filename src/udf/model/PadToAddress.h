#pragma once
#include <cstdint>

#include "udf/model/IPaddingStrategy.h"

namespace udf {

// Makes the next structure start at a byte address.
class PadToAddress : public IPaddingStrategy {
 public:
  explicit PadToAddress(int64_t address);

  int64_t GetPadding(const IFSStructureUDF* pad, const IPositionManager& pm) const override;

 private:
  int64_t m_address;
};

}  // namespace udf
