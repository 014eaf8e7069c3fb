#include "kelvane/services/CKeyedRegistry.h"

#include <cstring>
#include <new>

// The copies are wiped and freed with the map.
CKeyedRegistry::~CKeyedRegistry() = default;

int CKeyedRegistry::InsertValue(uint32_t keyLow, uint32_t keyHigh, uint32_t length, const uint8_t* data) {
  if (!data) return 0;
  std::lock_guard lock(m_lock);
  const uint64_t key = KeyOf(keyLow, keyHigh);
  if (m_values.count(key)) return 0;
  Value value;
  try {
    value.bytes = CLockedBuffer(length);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (length) std::memcpy(value.bytes.data(), data, length);
  value.length = length;
  m_values.emplace(key, std::move(value));
  ++m_count;
  return 1;
}

int CKeyedRegistry::GetValueLength(uint32_t keyLow, uint32_t keyHigh, uint32_t* length) {
  std::lock_guard lock(m_lock);
  auto found = m_values.find(KeyOf(keyLow, keyHigh));
  if (found == m_values.end() || !length) return 0;
  *length = found->second.length;
  return 1;
}

int CKeyedRegistry::GetValue(uint32_t keyLow, uint32_t keyHigh, uint8_t* destination) {
  if (!destination) return 0;
  std::lock_guard lock(m_lock);
  auto found = m_values.find(KeyOf(keyLow, keyHigh));
  if (found == m_values.end()) return 0;
  if (found->second.length) std::memcpy(destination, found->second.bytes.data(), found->second.length);
  return 1;
}

int CKeyedRegistry::RemoveValue(uint32_t keyLow, uint32_t keyHigh) {
  std::lock_guard lock(m_lock);
  auto found = m_values.find(KeyOf(keyLow, keyHigh));
  if (found == m_values.end()) return 0;
  m_values.erase(found);
  --m_count;
  return 1;
}

int CKeyedRegistry::WipeAll() {
  std::lock_guard lock(m_lock);
  if (m_count != 0) {
    for (auto& [key, value] : m_values) {
      value.bytes = CLockedBuffer();
      value.length = 0;
    }
  }
  return 1;
}

int CKeyedRegistry::ResetCount() {
  m_count = 0;
  return 1;
}

uint32_t CKeyedRegistry::GetCount() {
  std::lock_guard lock(m_lock);
  return m_count;
}
