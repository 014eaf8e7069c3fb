#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The kept 2048-byte sectors of one stretch of meta data (a descriptor, a directory tree, a path
// table), built once by the layout and copied out by the production.
class CSectorGroup {
 public:
  using Sector = std::array<uint8_t, 2048>;

  // A zero-filled sector appended to the group; null when it cannot be had.
  uint8_t* AddSector();
  uint32_t GetCount() const { return static_cast<uint32_t>(m_sectors.size()); }
  uint8_t* GetSector(uint32_t index) { return m_sectors[index]->data(); }
  const uint8_t* GetSector(uint32_t index) const { return m_sectors[index]->data(); }

 private:
  std::vector<std::unique_ptr<Sector>> m_sectors;
};

// The count of a group that was never built is 0.
inline uint32_t SectorCount(const std::unique_ptr<CSectorGroup>& group) { return group ? group->GetCount() : 0; }
