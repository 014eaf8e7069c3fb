#pragma once
#include <cstdint>
#include <map>
#include <mutex>

#include "kelvane/services/CLockedBuffer.h"

// Byte strings by 64-bit key, for key material a caller hands over (the further contribution
// of access mode 1); the copies lie in locked memory and are wiped when they go.
class CKeyedRegistry {
 public:
  CKeyedRegistry() = default;
  ~CKeyedRegistry();
  CKeyedRegistry(const CKeyedRegistry&) = delete;
  CKeyedRegistry& operator=(const CKeyedRegistry&) = delete;

  // 0 when data is null or the key is present.
  int InsertValue(uint32_t keyLow, uint32_t keyHigh, uint32_t length, const uint8_t* data);
  int GetValueLength(uint32_t keyLow, uint32_t keyHigh, uint32_t* length);
  // Copies the stored bytes; 0 when the destination is null or the key is absent.
  int GetValue(uint32_t keyLow, uint32_t keyHigh, uint8_t* destination);
  int RemoveValue(uint32_t keyLow, uint32_t keyHigh);
  // Wipes and frees every stored copy; the keys stay, with length 0.
  int WipeAll();
  int ResetCount();
  uint32_t GetCount();

 private:
  struct Value {
    uint32_t length = 0;
    CLockedBuffer bytes;
  };
  static uint64_t KeyOf(uint32_t low, uint32_t high) { return uint64_t{high} << 32 | low; }

  uint32_t m_count = 0;
  std::map<uint64_t, Value> m_values;
  std::mutex m_lock;
};
