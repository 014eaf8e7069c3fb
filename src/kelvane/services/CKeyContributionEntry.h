#pragma once
#include <cstdint>

#include "kelvane/services/ProtectedHandle.h"

// One 16-byte value in an area of the protected store of its own, at a placement of 0 to 7
// drawn at construction.
class CKeyContributionEntry {
 public:
  static constexpr uint32_t kValueSize = 16;
  static constexpr uint32_t kAreaSize = kValueSize + 7;

  // Throws std::bad_alloc when no area or no random placement can be had.
  CKeyContributionEntry();
  virtual ~CKeyContributionEntry();
  CKeyContributionEntry(const CKeyContributionEntry&) = delete;
  CKeyContributionEntry& operator=(const CKeyContributionEntry&) = delete;

  void SetBytes(const uint8_t* value);
  // The plain byte, or 0 for an index of 16 or more.
  uint8_t GetByte(uint32_t index) const;
  bool LoadFromContainer(const ProtectedHandle& source, uint32_t offset);
  bool StoreToContainer(const ProtectedHandle& destination, uint32_t offset) const;

 private:
  ProtectedHandle m_handle;
  uint32_t m_placement = 0;
};
