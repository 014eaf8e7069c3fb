#pragma once
#include <cstdint>
#include <vector>

namespace udf {

class IFSStructureUDF;
class IPositionManager;

// A run of structures that one transfer item writes in order.
struct StructureGroup {
  StructureGroup(IFSStructureUDF* structure, uint8_t fixedStart, uint8_t includeFlag)
      : structures{structure}, fixedStart(fixedStart), includeFlag(includeFlag) {}

  // Not owned: the structure tree owns them.
  std::vector<IFSStructureUDF*> structures;
  // Set: the transfer item starts at the block of the first structure.
  uint8_t fixedStart;
  // Set: the group's blocks count in the image's total block count.
  uint8_t includeFlag;
};

// The whole blocks of the structures of every group whose include flag is set.
int64_t CountStructureGroupBlocks(const std::vector<StructureGroup>& groups,
                                  const IPositionManager& pm, int64_t blockSize);

}  // namespace udf
