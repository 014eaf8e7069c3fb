#include "udf/creator/StructureGroup.h"

#include "udf/model/StructureBlocks.h"

namespace udf {

int64_t CountStructureGroupBlocks(const std::vector<StructureGroup>& groups,
                                  const IPositionManager& pm, int64_t blockSize) {
  int64_t blocks = 0;
  for (const StructureGroup& group : groups) {
    if (!group.includeFlag) continue;
    for (const IFSStructureUDF* structure : group.structures) {
      blocks += GetStructureBlockCount(*structure, pm, blockSize);
    }
  }
  return blocks;
}

}  // namespace udf
