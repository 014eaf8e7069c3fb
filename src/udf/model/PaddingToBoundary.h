#pragma once
#include <cstdint>

namespace udf {

// Bytes from offset to the next multiple of boundary (0 on a multiple); the remainder keeps the
// sign of offset. A boundary that is not positive asks for no alignment and gives 0.
int64_t PaddingToBoundary(int64_t offset, int64_t boundary);

}  // namespace udf
