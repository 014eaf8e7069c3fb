#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "udf/model/CFSStructurePartitionMember.h"
#include "udf/descriptors/UdfRevision.h"

namespace udf {

// The unallocated space bitmap of a partition: the blocks of the structures it is given are
// free, every other block of the partition is allocated. It usually lies inside the partition
// it describes, so its size and the partition's length depend on each other; its size settles
// both. It writes exactly its descriptor; a padding behind it fills its last block.
class CFSStructureSpaceBitmap : public CFSStructurePartitionMember {
 public:
  // mappedPartition: the partition whose blocks the bitmap describes; ownPartition: the one the
  // bitmap lies in, which its tag location counts in.
  CFSStructureSpaceBitmap(IPartition* mappedPartition, UdfRevision revision,
                          IPartition* ownPartition);

  // The structure is not owned. Only the whole blocks it covers inside the mapped partition
  // become free.
  void AddFreeStructure(const IFSStructureUDF* structure);
  // The number of blocks the bitmap marks free.
  int64_t GetFreeBlockCount(const IPositionManager& pm, int64_t blockSize) const;
  // The descriptor's size for a partition of that many blocks.
  static int64_t GetBitmapDescriptorSize(int64_t numberOfBlocks);

  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  // False without an error when free structures overlap or the partition's length cannot be
  // recorded in 32 bits.
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  struct BlockRun {
    int64_t first;
    int64_t end;
  };

  // The free runs in ascending order, cut to the partition's first numberOfBlocks blocks.
  std::vector<BlockRun> CollectFreeRuns(const IPositionManager& pm, int64_t blockSize,
                                        int64_t numberOfBlocks) const;
  std::optional<BlockRun> FreeRunOf(const IFSStructureUDF& structure, const IPositionManager& pm,
                                    int64_t blockSize, int64_t numberOfBlocks) const;
  // The mapped partition's length with this bitmap at its cached size.
  int64_t MeasurePartition(const IPositionManager& pm) const;

  IPartition* m_mappedPartition;
  std::vector<const IFSStructureUDF*> m_freeStructures;
  UdfRevision m_revision;
  mutable bool m_sizing = false;
  mutable bool m_reentered = false;
  mutable int64_t m_cachedSize = 0;
};

}  // namespace udf
