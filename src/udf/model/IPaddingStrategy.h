#pragma once
#include <cstdint>

namespace udf {

class IFSStructureUDF;
class IPositionManager;

// Computes a padding's length from where the padding lies now; asked anew at every size query.
class IPaddingStrategy {
 public:
  virtual ~IPaddingStrategy() = default;
  // Never negative.
  virtual int64_t GetPadding(const IFSStructureUDF* pad, const IPositionManager& pm) const = 0;
};

}  // namespace udf
