#pragma once
#include <cstdint>

namespace udf {

// An absolute sector of the image.
class SectorAddress {
 public:
  explicit SectorAddress(int64_t sector) : m_sector(sector) {}
  int64_t GetSector() const { return m_sector; }

 private:
  int64_t m_sector;
};

}  // namespace udf
