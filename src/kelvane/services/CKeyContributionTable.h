#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "kelvane/services/CKeyContributionEntry.h"

// Protected 16-byte values by id; the first id is 1.
class CKeyContributionTable {
 public:
  static constexpr uint32_t kNoEntry = 0xFFFFFFFF;

  CKeyContributionTable() = default;
  CKeyContributionTable(const CKeyContributionTable&) = delete;
  CKeyContributionTable& operator=(const CKeyContributionTable&) = delete;

  // The new id, or kNoEntry when the entry cannot be made.
  uint32_t AddBytes(const uint8_t* value);
  uint32_t AddFromContainer(const ProtectedHandle& source, uint32_t offset);
  // Null, and nothing inserted, for an unknown id.
  CKeyContributionEntry* Entry(uint32_t id) const;

 private:
  uint32_t Add(std::unique_ptr<CKeyContributionEntry> entry);

  std::map<uint32_t, std::unique_ptr<CKeyContributionEntry>> m_entries;
  uint32_t m_lastId = 0;
};
