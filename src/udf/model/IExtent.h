#pragma once
#include <boost/noncopyable.hpp>
#include <cstdint>

#include "udf/partitions/BlockAddress.h"

namespace udf {

class IFSStructureUDF;
class IPositionManager;

// One allocation extent of a file entry.
class IExtent : private boost::noncopyable {
 public:
  virtual ~IExtent() = default;
  // Bytes.
  virtual int64_t GetLength(const IPositionManager& pm, int64_t blockSize) const = 0;
  virtual int64_t GetStartSector(const IPositionManager& pm, int64_t blockSize) const = 0;
  virtual void GetBlockAddress(BlockAddress& address, const IPositionManager& pm,
                               int64_t blockSize) const = 0;
  // The extent type of the allocation descriptor (0 recorded, 1 allocated and not recorded).
  virtual int GetType() const = 0;
  // The layout structure the extent covers; null for sectors outside this layout, such as those
  // of an earlier session.
  virtual IFSStructureUDF* GetStructure() const = 0;
};

}  // namespace udf
