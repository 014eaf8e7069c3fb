/*
 * Maps block numbers of one partition to sectors and back by adding or subtracting the first
 * sector. Both conversions check their range first and throw std::invalid_argument outside it.
 */
#pragma once
#include <stdexcept>

#include "udf/partitions/IPartition.h"

// A partition of a fixed run of sectors, standing in for the partitions of the layout.
class OffsetPartition : public udf::IPartition {
 public:
  OffsetPartition(uint32_t number, int64_t firstSector, int64_t length)
      : m_number(number), m_first(firstSector), m_length(length) {}

  uint32_t GetNumber() const override { return m_number; }
  bool ContainsSector(const udf::SectorAddress& sector) const override {
    // The end is exclusive: with first sector 100 and length 10, sector 109 belongs and 110 does
    // not.
    return sector.GetSector() >= m_first && sector.GetSector() < m_first + m_length;
  }
  // The partition number must match too, so an equal block number in another partition is refused.
  bool Contains(const udf::BlockAddress& block) const override {
    return block.GetPartition() == m_number && block.GetBlock() >= 0 && block.GetBlock() < m_length;
  }
  udf::SectorAddress ToSector(const udf::BlockAddress& block) const override {
    if (!Contains(block)) throw std::invalid_argument("block address outside partition");
    return udf::SectorAddress(m_first + block.GetBlock());
  }
  udf::BlockAddress ToBlock(const udf::SectorAddress& sector) const override {
    if (!ContainsSector(sector)) throw std::invalid_argument("sector address outside partition");
    return udf::BlockAddress(m_number, sector.GetSector() - m_first);
  }
  int64_t GetLength() const override { return m_length; }

 private:
  uint32_t m_number;
  int64_t m_first;
  int64_t m_length;
};
