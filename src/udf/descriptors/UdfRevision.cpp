/*
 * Maps between host indexes and revisions through one table, whose positions are the indexes;
 * sorting it by revision would swap 2.00 and 2.01.
 */
#include "udf/descriptors/UdfRevision.h"

#include <array>

namespace udf {
namespace {
constexpr std::array<UdfRevision, 6> kHostOrder = {kUdf102, kUdf150, kUdf201, kUdf200, kUdf250, kUdf260};
}

UdfRevision UdfRevision::FromHostIndex(uint32_t index) {
  return index < kHostOrder.size() ? kHostOrder[index] : kUdf102;
}

uint32_t UdfRevision::ToHostIndex() const {
  for (uint32_t index = 0; index < kHostOrder.size(); ++index) {
    if (kHostOrder[index] == *this) return index;
  }
  // The same answer as for 1.02, so callers cannot tell the two apart.
  return 0;
}

}  // namespace udf
