#pragma once
#include "udf/model/IExtent.h"
#include "portable/PooledObject.h"

namespace udf {

class CFSStructurePartitionMember;

// The extent that a layout structure of a partition fills.
class CStructExtent : public IExtent, public PooledObject {
 public:
  // The structure is not owned.
  CStructExtent(CFSStructurePartitionMember* structure, int type);

  int64_t GetLength(const IPositionManager& pm, int64_t blockSize) const override;
  int64_t GetStartSector(const IPositionManager& pm, int64_t blockSize) const override;
  // Throws std::invalid_argument when the structure lies outside its partition.
  void GetBlockAddress(BlockAddress& address, const IPositionManager& pm,
                       int64_t blockSize) const override;
  int GetType() const override;
  IFSStructureUDF* GetStructure() const override;

 private:
  CFSStructurePartitionMember* m_structure;
  int m_type;
};

}  // namespace udf
