#pragma once
#include <boost/noncopyable.hpp>
#include <cstdint>

#include "udf/partitions/BlockAddress.h"
#include "udf/partitions/SectorAddress.h"

namespace udf {

// What every partition throws, as std::invalid_argument, for an address it does not hold.
inline constexpr const char* kBlockAddressOutsidePartition = "block address outside partition";
inline constexpr const char* kSectorAddressOutsidePartition = "sector address outside partition";

// Converts between absolute sectors and the logical blocks of one partition. Bounds follow
// layout structures, so every answer is computed from the current layout.
class IPartition : private boost::noncopyable {
 public:
  virtual ~IPartition() = default;
  virtual uint32_t GetNumber() const = 0;
  virtual bool ContainsSector(const SectorAddress& sector) const = 0;
  virtual bool Contains(const BlockAddress& block) const = 0;
  // Throws std::invalid_argument kBlockAddressOutsidePartition when Contains is false.
  virtual SectorAddress ToSector(const BlockAddress& block) const = 0;
  // Throws std::invalid_argument kSectorAddressOutsidePartition when ContainsSector is false.
  virtual BlockAddress ToBlock(const SectorAddress& sector) const = 0;
  // Length in blocks.
  virtual int64_t GetLength() const = 0;
};

}  // namespace udf
