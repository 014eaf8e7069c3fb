#pragma once
#include <cstdint>

#include "udf/model/BoundaryDistPadding.h"
#include "udf/model/BoundaryPadding.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/DistPadding.h"
#include "udf/model/FixedPadding.h"
#include "udf/model/SharedBoundaryPadding.h"

// The paddings the creator appends to its regions; each answers the new padding.
namespace udf {

template <class Composite>
CFSStructurePad* AddPadding(Composite& composite, IPaddingStrategy* strategy) {
  auto* pad = new CFSStructurePad(strategy);
  composite.Add(pad);
  return pad;
}

// The next structure starts on a multiple of bytes, counted from the start of the image.
template <class Composite>
CFSStructurePad* AddBoundaryPadding(Composite& composite, int64_t bytes) {
  return AddPadding(composite, SharedBoundaryPadding::For(bytes));
}

// The next structure starts bytes after the start of from, unless it already lies beyond.
template <class Composite>
CFSStructurePad* AddPaddingUpTo(Composite& composite, const IFSStructureUDF* from, int64_t bytes) {
  return AddPadding(composite, new DistPadding(from, bytes));
}

// The next structure starts on a multiple of bytes, counted from the start of from.
template <class Composite>
CFSStructurePad* AddBoundaryPaddingFrom(Composite& composite, const IFSStructureUDF* from,
                                        int64_t bytes) {
  return AddPadding(composite, new BoundaryDistPadding(from, bytes));
}

}  // namespace udf
