#pragma once
#include <cstdint>

#include "udf/partitions/BlockAddress.h"

namespace udf {

// The look-ups of a virtual allocation table through which a virtual partition converts: virtual
// block i is the physical block of entry i. Only the block of an address given to it is read.
class IVirtualAllocationTable {
 public:
  virtual ~IVirtualAllocationTable() = default;
  virtual int64_t GetEntryCount() const = 0;
  // Whether the block has an entry; false for every block without one, negative ones included.
  virtual bool ContainsVirtual(const BlockAddress& virtualBlock) const = 0;
  // The physical block address of the entry of a virtual block that has one.
  virtual BlockAddress ToPhysical(const BlockAddress& virtualBlock) const = 0;
  // Whether some entry maps onto the physical block.
  virtual bool ContainsPhysical(const BlockAddress& physicalBlock) const = 0;
  // The virtual block address mapped onto a physical block that some entry holds.
  virtual BlockAddress ToVirtual(const BlockAddress& physicalBlock) const = 0;
};

}  // namespace udf
