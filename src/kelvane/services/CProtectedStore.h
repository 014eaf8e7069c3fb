#pragma once
#include <cstdint>
#include <map>
#include <mutex>

#include "kelvane/services/CLockedBuffer.h"
#include "kelvane/services/ProtectedHandle.h"

// The process's store of key material: each area lies in locked pages of its own, kept out of
// swap and core dumps where the system allows, and is wiped before it is freed or reused. Every
// access is checked against the area's bounds; an unknown handle or an offset outside the area
// is refused.
class CProtectedStore {
 public:
  static CProtectedStore& Instance();

  // An empty handle when size is 0 or no memory can be had.
  ProtectedHandle Create(uint32_t size);
  bool Write(const ProtectedHandle& handle, uint32_t offset, const uint8_t* source, uint32_t count);
  bool Read(const ProtectedHandle& handle, uint32_t offset, uint8_t* destination, uint32_t count);
  bool Copy16(const ProtectedHandle& source, uint32_t sourceOffset, const ProtectedHandle& destination,
              uint32_t destinationOffset);
  bool Wipe(const ProtectedHandle& handle);
  void WipeAndFree(const ProtectedHandle& handle);
  size_t AreaCount();

 private:
  CProtectedStore() = default;
  // Null when the handle names no area or the range lies outside it; the lock must be held.
  uint8_t* Range(const ProtectedHandle& handle, uint32_t offset, uint32_t count);

  std::mutex m_lock;
  uint64_t m_lastArea = 0;
  std::map<uint64_t, CLockedBuffer> m_areas;
};
