#pragma once
#include <cstdint>

#include "kelvane/services/IContentAccessKey.h"

namespace KVLDRMServices {

// Encrypts and decrypts whole 2048-byte sectors in place under one access key.
class IContentEncryption {
 public:
  virtual ~IContentEncryption() = default;
  virtual bool SetAccessKey(IContentAccessKey* accessKey) = 0;
  virtual bool Encrypt(uint32_t firstSector, uint8_t* data, uint32_t sectorCount) = 0;
  virtual bool Decrypt(uint32_t firstSector, uint8_t* data, uint32_t sectorCount) = 0;
};

}  // namespace KVLDRMServices
