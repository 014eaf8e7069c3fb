#pragma once
#include <cstdint>

#include "kelvane/services/FastAes.h"
#include "kelvane/services/IContentEncryption.h"

namespace KVLDRMServices {

class CContentAccessKey;

// Encrypts and decrypts whole 2048-byte sectors in place under the key of one access key, each
// sector with the initial value of its sector number (see ContentKeyDerivation.h). The key and the
// initial-value key are copied in and wiped when the encryption is destroyed.
class CContentEncryption : public IContentEncryption {
 public:
  CContentEncryption() = default;
  ~CContentEncryption() override;
  CContentEncryption(const CContentEncryption&) = delete;
  CContentEncryption& operator=(const CContentEncryption&) = delete;

  // Finalises the access key; false when it cannot be (null, not a CContentAccessKey, no
  // contribution or one that could not be read).
  bool SetAccessKey(IContentAccessKey* accessKey) override;
  // False, with the data unchanged, before SetAccessKey or for a null buffer with sectors.
  bool Encrypt(uint32_t firstSector, uint8_t* data, uint32_t sectorCount) override;
  bool Decrypt(uint32_t firstSector, uint8_t* data, uint32_t sectorCount) override;

 private:
  void SectorIvs(uint32_t firstSector, uint32_t count, uint8_t (*ivs)[16]) const;

  bool m_ready = false;
  uint8_t m_key[16] = {};
  FastAes::AesEncryptContext m_ivContext{};
  FastAes::AesNiSchedule m_ivSchedule{};
};

CContentEncryption* CreateContentEncryption();

}  // namespace KVLDRMServices
