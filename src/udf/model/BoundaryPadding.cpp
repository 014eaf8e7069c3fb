/*
 * Pads by absolute position, shifted by a fixed offset.
 */
#include "udf/model/BoundaryPadding.h"

#include "udf/model/IPositionManager.h"
#include "udf/model/PaddingToBoundary.h"

namespace udf {

BoundaryPadding::BoundaryPadding(int64_t boundary, int64_t offset)
    : m_boundary(boundary), m_offset(offset) {}

int64_t BoundaryPadding::GetPadding(const IFSStructureUDF* pad, const IPositionManager& pm) const {
  // Position 5000 with offset 100 counts as 5100, which is 1044 short of 6144 for boundary 2048.
  return PaddingToBoundary(pm.GetPosition(pad) + m_offset, m_boundary);
}

}  // namespace udf
