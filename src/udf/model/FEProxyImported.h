#pragma once

#include "udf/model/IFEProxy.h"

class IVexaFSExtUDFFileEntry;

namespace udf {

class IPartition;

// A file entry recorded in an earlier session, which this image names but does not write.
class FEProxyImported : public IFEProxy {
 public:
  // Unique id of an entry whose recorded bytes do not reach it.
  static constexpr uint64_t kFallbackUniqueId = 16;

  // The recorded entry is not owned.
  FEProxyImported(IVexaFSExtUDFFileEntry* recorded, IPartition* partition,
                  bool hidden);

  // Throws std::invalid_argument when the recorded sector lies outside the partition.
  void GetLocation(BlockAddress& address, const IPositionManager& pm,
                   int64_t blockSize) const override;
  uint32_t GetFlags() const override;
  uint64_t GetUniqueId() const override;
  // The recorded entry keeps the link count it was written with.
  void AddLink() override {}
  CFSStructureFE* GetFileEntry() const override { return nullptr; }

 private:
  IVexaFSExtUDFFileEntry* m_recorded;
  IPartition* m_partition;
  bool m_hidden;
};

}  // namespace udf
