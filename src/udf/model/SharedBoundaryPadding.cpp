#include "udf/model/SharedBoundaryPadding.h"

#include <map>
#include <memory>
#include <mutex>

namespace udf {

namespace {

struct SharedPaddings {
  std::mutex lock;
  std::map<int64_t, std::unique_ptr<SharedBoundaryPadding>> byBoundary;
};

// Never destroyed: paddings of generators still alive at exit may ask their strategy.
SharedPaddings& Registry() {
  static auto* registry = new SharedPaddings;
  return *registry;
}

}  // namespace

SharedBoundaryPadding::SharedBoundaryPadding(int64_t boundary) : BoundaryPadding(boundary, 0) {}

SharedBoundaryPadding* SharedBoundaryPadding::For(int64_t boundary) {
  SharedPaddings& registry = Registry();
  const std::lock_guard<std::mutex> guard(registry.lock);
  std::unique_ptr<SharedBoundaryPadding>& slot = registry.byBoundary[boundary];
  if (!slot) slot.reset(new SharedBoundaryPadding(boundary));
  return slot.get();
}

void PaddingStrategyRelease::operator()(IPaddingStrategy* strategy) const {
  if (!dynamic_cast<SharedBoundaryPadding*>(strategy)) delete strategy;
}

}  // namespace udf
