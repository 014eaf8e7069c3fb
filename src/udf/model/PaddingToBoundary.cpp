#include "udf/model/PaddingToBoundary.h"

namespace udf {

int64_t PaddingToBoundary(int64_t offset, int64_t boundary) {
  // An alignment setting of 0 must not divide by zero, and a negative one would answer a
  // negative length that pulls every later structure back over this one.
  if (boundary <= 0) return 0;
  const int64_t remainder = offset % boundary;
  return remainder == 0 ? 0 : boundary - remainder;
}

}  // namespace udf
