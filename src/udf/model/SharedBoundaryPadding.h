#pragma once
#include <cstdint>

#include "udf/model/BoundaryPadding.h"

namespace udf {

// Every file's data ends in a padding to the next block, and all of them align to the same few
// boundaries: one strategy per boundary serves every padding of the process instead of one
// object per file. The instances live until the process ends; a padding never deletes them.
class SharedBoundaryPadding final : public BoundaryPadding {
 public:
  // The next structure starts on a multiple of boundary, counted from the start of the image.
  static SharedBoundaryPadding* For(int64_t boundary);

 private:
  explicit SharedBoundaryPadding(int64_t boundary);
};

// Deletes a strategy that a padding owns; leaves a shared one alone.
struct PaddingStrategyRelease {
  void operator()(IPaddingStrategy* strategy) const;
};

}  // namespace udf
