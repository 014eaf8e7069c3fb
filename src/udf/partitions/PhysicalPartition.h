#pragma once
#include "udf/partitions/PartitionImpl.h"
#include "udf/partitions/SectorRange.h"

namespace udf {

// The partition of the image's own sectors: from the first block of its start structure up to
// the first block of its end structure, the first structure behind it. The creator can widen it
// beyond those structures, never narrow it.
class PhysicalPartition : public PartitionImpl {
 public:
  // The structures (null while there is none) and the position manager are not owned.
  PhysicalPartition(uint32_t number, const IFSStructureUDF* startStructure,
                    const IFSStructureUDF* endStructure, const IPositionManager* positionManager,
                    int64_t blockSize);

  bool ContainsSector(const SectorAddress& sector) const override;
  bool Contains(const BlockAddress& address) const override;
  SectorAddress ToSector(const BlockAddress& address) const override;
  BlockAddress ToBlock(const SectorAddress& sector) const override;
  // 0 unless both structures are set.
  int64_t GetLength() const override;

  // The partition starts no later than the lowest sector asked for and ends no earlier than the
  // highest; sector 0 and below ask for nothing.
  void LowerStart(int64_t sector);
  void RaiseEnd(int64_t sector);

 private:
  static constexpr int64_t kNoRequest = -1;

  SectorRange GetRange() const;

  const IFSStructureUDF* m_startStructure;
  const IFSStructureUDF* m_endStructure;
  int64_t m_requestedStart = kNoRequest;
  int64_t m_requestedEnd = kNoRequest;
};

}  // namespace udf
