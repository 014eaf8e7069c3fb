/*
 * Computes padding from where the pad itself starts: with a distance of 2048, the other structure
 * at 1000 and the pad at 1500, 500 bytes are already covered and 1548 remain.
 */
#include "udf/model/DistPadding.h"

#include "udf/model/IPositionManager.h"

namespace udf {

DistPadding::DistPadding(const IFSStructureUDF* other, int64_t distance)
    : m_other(other), m_distance(distance) {}

int64_t DistPadding::GetPadding(const IFSStructureUDF* pad, const IPositionManager& pm) const {
  const int64_t distance = pm.GetPosition(pad) - pm.GetPosition(m_other);
  return distance <= m_distance ? m_distance - distance : 0;
}

}  // namespace udf
