#pragma once
#include <cstdint>
#include <memory>

#include "udf/model/IExtent.h"

namespace udf {

class IFSStructureUDF;
class IPositionManager;

// The extent list of a file entry, as the file extents that the entry lists see it.
class IFileEntryExtents {
 public:
  virtual ~IFileEntryExtents() = default;
  // Right behind the extent that covers after; at the end when after is null or not listed.
  virtual void InsertExtentAfter(std::unique_ptr<IExtent> extent, const IFSStructureUDF* after) = 0;
  // The bytes of the recorded extents (type 0).
  virtual int64_t GetRecordedLength(const IPositionManager& pm, int64_t blockSize) const = 0;
};

}  // namespace udf
