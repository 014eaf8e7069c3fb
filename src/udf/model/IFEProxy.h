#pragma once
#include <cstdint>

#include "udf/partitions/BlockAddress.h"

namespace udf {

class CFSStructureFE;
class IPositionManager;

// The file entry a file identifier names, whether it is built in this image or was recorded in
// an earlier session.
class IFEProxy {
 public:
  virtual ~IFEProxy() = default;
  // The entry's block within its partition.
  virtual void GetLocation(BlockAddress& address, const IPositionManager& pm,
                           int64_t blockSize) const = 0;
  // The file characteristics of an identifier that names the entry (ECMA-167 4/14.4.3).
  virtual uint32_t GetFlags() const = 0;
  // The unique id the entry records.
  virtual uint64_t GetUniqueId() const = 0;
  virtual void AddLink() = 0;
  // The entry built in this image, or null.
  virtual CFSStructureFE* GetFileEntry() const = 0;
};

}  // namespace udf
