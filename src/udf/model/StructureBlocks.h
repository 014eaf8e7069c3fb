#pragma once
#include <cstdint>

#include "udf/partitions/BlockAddress.h"

namespace udf {

class CFSStructurePartitionMember;
class IFSStructureUDF;
class IPositionManager;

// The first sector of the structure (its position divided by the block size, truncating).
int64_t GetStructureBlock(const IFSStructureUDF& structure, const IPositionManager& pm,
                          int64_t blockSize);
// The whole blocks the structure fills; a trailing partial block is not counted.
int64_t GetStructureBlockCount(const IFSStructureUDF& structure, const IPositionManager& pm,
                               int64_t blockSize);
bool IsMultipleOf(int64_t value, int64_t divisor);
// The member's first sector as a block of its partition; throws std::invalid_argument as the
// partition's ToBlock does.
void GetStructureBlockAddress(BlockAddress& address, const CFSStructurePartitionMember& member,
                              const IPositionManager& pm, int64_t blockSize);

}  // namespace udf
