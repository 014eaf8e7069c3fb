#include "udf/model/CStructExtent.h"

#include "udf/model/CFSStructurePartitionMember.h"
#include "udf/model/StructureBlocks.h"

namespace udf {

CStructExtent::CStructExtent(CFSStructurePartitionMember* structure, int type)
    : m_structure(structure), m_type(type) {}

int64_t CStructExtent::GetLength(const IPositionManager& pm, int64_t blockSize) const {
  return m_structure->GetSize(pm, blockSize);
}

int64_t CStructExtent::GetStartSector(const IPositionManager& pm, int64_t blockSize) const {
  return GetStructureBlock(*m_structure, pm, blockSize);
}

void CStructExtent::GetBlockAddress(BlockAddress& address, const IPositionManager& pm,
                                    int64_t blockSize) const {
  GetStructureBlockAddress(address, *m_structure, pm, blockSize);
}

int CStructExtent::GetType() const { return m_type; }

IFSStructureUDF* CStructExtent::GetStructure() const { return m_structure; }

}  // namespace udf
