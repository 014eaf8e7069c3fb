#include "kelvane/services/CProtectedStore.h"

#include <cstring>
#include <new>

namespace {
uint64_t AreaOf(const ProtectedHandle& handle) {
  uint64_t area = 0;
  std::memcpy(&area, handle.bytes.data(), sizeof area);
  return area;
}
}  // namespace

CProtectedStore& CProtectedStore::Instance() {
  static CProtectedStore store;
  return store;
}

ProtectedHandle CProtectedStore::Create(uint32_t size) {
  if (size == 0) return ProtectedHandle::Empty();
  std::lock_guard lock(m_lock);
  try {
    CLockedBuffer area(size);
    const uint64_t number = ++m_lastArea;
    m_areas.emplace(number, std::move(area));
    ProtectedHandle handle{};
    std::memcpy(handle.bytes.data(), &number, sizeof number);
    std::memcpy(handle.bytes.data() + 8, &size, sizeof size);
    return handle;
  } catch (const std::bad_alloc&) {
    return ProtectedHandle::Empty();
  }
}

uint8_t* CProtectedStore::Range(const ProtectedHandle& handle, uint32_t offset, uint32_t count) {
  auto found = m_areas.find(AreaOf(handle));
  if (found == m_areas.end()) return nullptr;
  if (uint64_t{offset} + count > found->second.size()) return nullptr;
  return found->second.data() + offset;
}

bool CProtectedStore::Write(const ProtectedHandle& handle, uint32_t offset, const uint8_t* source, uint32_t count) {
  if (!source) return false;
  std::lock_guard lock(m_lock);
  uint8_t* target = Range(handle, offset, count);
  if (!target) return false;
  std::memcpy(target, source, count);
  return true;
}

bool CProtectedStore::Read(const ProtectedHandle& handle, uint32_t offset, uint8_t* destination, uint32_t count) {
  if (!destination) return false;
  std::lock_guard lock(m_lock);
  const uint8_t* source = Range(handle, offset, count);
  if (!source) return false;
  std::memcpy(destination, source, count);
  return true;
}

bool CProtectedStore::Copy16(const ProtectedHandle& source, uint32_t sourceOffset,
                             const ProtectedHandle& destination, uint32_t destinationOffset) {
  std::lock_guard lock(m_lock);
  const uint8_t* from = Range(source, sourceOffset, 16);
  uint8_t* to = Range(destination, destinationOffset, 16);
  if (!from || !to) return false;
  std::memmove(to, from, 16);
  return true;
}

bool CProtectedStore::Wipe(const ProtectedHandle& handle) {
  std::lock_guard lock(m_lock);
  auto found = m_areas.find(AreaOf(handle));
  if (found == m_areas.end()) return false;
  found->second.Wipe();
  return true;
}

void CProtectedStore::WipeAndFree(const ProtectedHandle& handle) {
  std::lock_guard lock(m_lock);
  m_areas.erase(AreaOf(handle));  // the locked buffer wipes its pages as it goes
}

size_t CProtectedStore::AreaCount() {
  std::lock_guard lock(m_lock);
  return m_areas.size();
}
