#include "udf/model/StructureBlocks.h"

#include <stdexcept>

#include "udf/model/CFSStructurePartitionMember.h"
#include "udf/model/IPositionManager.h"

namespace udf {

int64_t GetStructureBlock(const IFSStructureUDF& structure, const IPositionManager& pm,
                          int64_t blockSize) {
  return pm.GetPosition(&structure) / blockSize;
}

int64_t GetStructureBlockCount(const IFSStructureUDF& structure, const IPositionManager& pm,
                               int64_t blockSize) {
  return structure.GetSize(pm, blockSize) / blockSize;
}

bool IsMultipleOf(int64_t value, int64_t divisor) {
  // Nothing is a multiple of 0; every value is one of -1 (and INT64_MIN % -1 would trap).
  if (divisor == 0) return false;
  if (divisor == -1) return true;
  return value % divisor == 0;
}

void GetStructureBlockAddress(BlockAddress& address, const CFSStructurePartitionMember& member,
                              const IPositionManager& pm, int64_t blockSize) {
  const SectorAddress sector(GetStructureBlock(member, pm, blockSize));
  // No partition contains any sector.
  if (!member.GetPartition()) throw std::invalid_argument(kSectorAddressOutsidePartition);
  address = member.GetPartition()->ToBlock(sector);
}

}  // namespace udf
