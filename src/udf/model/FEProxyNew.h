#pragma once
#include "udf/model/IFEProxy.h"

namespace udf {

// A file entry built in this image. An identifier makes one on the stack when it asks its entry,
// so no file keeps one.
class FEProxyNew : public IFEProxy {
 public:
  // Hidden, directory and metadata (stream) characteristics.
  static constexpr uint32_t kHidden = 1;
  static constexpr uint32_t kDirectory = 2;
  static constexpr uint32_t kMetadata = 16;

  // The entry is not owned.
  explicit FEProxyNew(CFSStructureFE* entry);

  // Throws std::invalid_argument when the entry lies outside its partition.
  void GetLocation(BlockAddress& address, const IPositionManager& pm,
                   int64_t blockSize) const override;
  uint32_t GetFlags() const override;
  uint64_t GetUniqueId() const override;
  void AddLink() override;
  CFSStructureFE* GetFileEntry() const override;

 private:
  CFSStructureFE* m_entry;
};

}  // namespace udf
