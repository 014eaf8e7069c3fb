#include "udf/model/PadToAddress.h"

#include <algorithm>

#include "udf/model/IPositionManager.h"

namespace udf {

PadToAddress::PadToAddress(int64_t address) : m_address(address) {}

// A padding that already lies beyond its address has nothing to fill; a negative length would
// move every later structure back over the ones before it.
int64_t PadToAddress::GetPadding(const IFSStructureUDF* pad, const IPositionManager& pm) const {
  return std::max<int64_t>(m_address - pm.GetPosition(pad), 0);
}

}  // namespace udf
