/*
 * Ignores positions and returns the stored length, with a negative one counted as 0.
 */
#include "udf/model/FixedPadding.h"

#include <algorithm>

namespace udf {

FixedPadding::FixedPadding(int64_t bytes) : m_bytes(bytes) {}

int64_t FixedPadding::GetPadding(const IFSStructureUDF*, const IPositionManager&) const {
  return std::max<int64_t>(m_bytes, 0);
}

}  // namespace udf
