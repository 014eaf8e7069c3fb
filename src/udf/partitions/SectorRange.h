#pragma once
#include <cstdint>

#include "udf/partitions/BlockAddress.h"
#include "udf/partitions/SectorAddress.h"

namespace udf {

// The blocks of a partition that lie on consecutive sectors: block b is sector start + b, for b
// from 0 up to the length. The end itself is admitted because an empty extent (every empty file
// has one) may begin there; its location is asked for although nothing is read from it.
class SectorRange {
 public:
  // The range of a partition whose start is not known: it holds nothing.
  static SectorRange None();
  // An end before the start gives a range of length 0.
  SectorRange(uint32_t number, int64_t start, int64_t end);

  int64_t GetLength() const { return m_end - m_start; }
  bool Contains(const BlockAddress& address) const;
  bool ContainsSector(const SectorAddress& sector) const;
  // Both throw std::invalid_argument with the partition texts for what the range does not hold.
  SectorAddress ToSector(const BlockAddress& address) const;
  BlockAddress ToBlock(const SectorAddress& sector) const;

 private:
  SectorRange() = default;

  bool m_located = false;
  uint32_t m_number = 0;
  int64_t m_start = 0;
  int64_t m_end = 0;
};

}  // namespace udf
