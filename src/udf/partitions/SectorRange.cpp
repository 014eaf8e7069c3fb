#include "udf/partitions/SectorRange.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "udf/partitions/IPartition.h"

namespace udf {

SectorRange SectorRange::None() { return SectorRange(); }

SectorRange::SectorRange(uint32_t number, int64_t start, int64_t end)
    : m_located(true), m_number(number), m_start(start), m_end(std::max(start, end)) {
  int64_t length;
  // Only a start below sector 0 can make the length overflow; keep what a block number can count,
  // so that no conversion inside the range overflows either.
  if (__builtin_sub_overflow(m_end, m_start, &length)) {
    m_end = m_start + std::numeric_limits<int64_t>::max();
  }
}

bool SectorRange::Contains(const BlockAddress& address) const {
  return m_located && address.GetPartition() == m_number && address.GetBlock() >= 0 &&
         address.GetBlock() <= GetLength();
}

// Compared with the bounds rather than turned into a block first: the difference of a sector far
// below the start would wrap round into the partition.
bool SectorRange::ContainsSector(const SectorAddress& sector) const {
  return m_located && sector.GetSector() >= m_start && sector.GetSector() <= m_end;
}

SectorAddress SectorRange::ToSector(const BlockAddress& address) const {
  if (!Contains(address)) throw std::invalid_argument(kBlockAddressOutsidePartition);
  return SectorAddress(m_start + address.GetBlock());
}

BlockAddress SectorRange::ToBlock(const SectorAddress& sector) const {
  if (!ContainsSector(sector)) throw std::invalid_argument(kSectorAddressOutsidePartition);
  return BlockAddress(m_number, sector.GetSector() - m_start);
}

}  // namespace udf
