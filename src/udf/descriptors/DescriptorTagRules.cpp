/*
 * Derives the descriptor version and the serial flag purely from their arguments; revisions are
 * ordered by their BCD value.
 */
#include "udf/descriptors/DescriptorTagRules.h"

#include "udf/descriptors/RevisionFields.h"

namespace udf {

uint16_t GetDescriptorVersion(UdfRevision revision) { return revision <= kUdf150 ? 2 : 3; }

int GetTagSerialFlag(uint32_t specialMode) {
  return specialMode == kModeDVDVideo || specialMode == kModeDVDPlusVR ? 1 : 0;
}

}  // namespace udf
