#pragma once

#include "udf/model/IExtent.h"

namespace udf {

class IPartition;

// Data recorded in an earlier session, which a new file entry refers to instead of writing it
// again. No structure of this layout holds it.
class CImportedExtent : public IExtent {
 public:
  CImportedExtent(IPartition* partition, int64_t startSector, int64_t length,
                  int type);

  int64_t GetLength(const IPositionManager&, int64_t) const override { return m_length; }
  int64_t GetStartSector(const IPositionManager&, int64_t) const override { return m_startSector; }
  // Throws std::invalid_argument when the sector lies outside the partition.
  void GetBlockAddress(BlockAddress& address, const IPositionManager& pm,
                       int64_t blockSize) const override;
  int GetType() const override { return m_type; }
  IFSStructureUDF* GetStructure() const override { return nullptr; }

 private:
  IPartition* m_partition;
  int m_type;
  int64_t m_startSector;
  int64_t m_length;
};

}  // namespace udf
