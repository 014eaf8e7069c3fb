#pragma once
#include <cstdint>

#include "kelvane/services/ProtectedHandle.h"

class CSMCManager;

// Holds the two 16-byte values that content encryption (first key) and the AES-hash (second
// key) start from. They are the public values of PublicKeyMaterial: anyone holding the program
// has them, so they are no secret and no protection rests on them; the store keeps them beside
// the real key material only so that every user reads them from one place.
class CKeyStore {
 public:
  // Throws std::bad_alloc when the store gives no area.
  CKeyStore();
  ~CKeyStore();
  CKeyStore(const CKeyStore&) = delete;
  CKeyStore& operator=(const CKeyStore&) = delete;

  // Builds the two keys through a key container of the manager; false (no keys) when the
  // container cannot be had.
  bool Build(CSMCManager& manager);
  bool IsBuilt() const { return m_built; }
  // False, with nothing written, before Build or for a null destination.
  bool ReadFirstKey(uint8_t destination[16]) const;
  bool ReadSecondKey(uint8_t destination[16]) const;

 private:
  ProtectedHandle m_handle;
  bool m_built = false;
};
