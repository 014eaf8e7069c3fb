/*
 * Measures padding from the start of another structure instead of from the start of the volume.
 */
#include "udf/model/BoundaryDistPadding.h"

#include "udf/model/IPositionManager.h"
#include "udf/model/PaddingToBoundary.h"

namespace udf {

BoundaryDistPadding::BoundaryDistPadding(const IFSStructureUDF* other, int64_t boundary)
    : m_other(other), m_boundary(boundary) {}

int64_t BoundaryDistPadding::GetPadding(const IFSStructureUDF* pad,
                                        const IPositionManager& pm) const {
  // With other at 1000, pad at 5000 and boundary 4096, the distance is 4000, 96 short of a
  // multiple.
  return PaddingToBoundary(pm.GetPosition(pad) - pm.GetPosition(m_other), m_boundary);
}

}  // namespace udf
