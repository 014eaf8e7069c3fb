#pragma once
#include <cryptopp/aes.h>

#include <cstdint>

#include "kelvane/services/IContentHashGeneratorAESHash.h"

namespace KVLDRMServices {

// The 16-byte AES-hash: Matyas-Meyer-Oseas over AES-128, H = E_H(m) XOR m for each 16-byte block
// m, starting from PublicKeyMaterial::AesHashInitialValue. A last partial block is filled with
// zero bytes and there is no length block, so a message and the same message with zero bytes
// added up to the next multiple of 16 have the same digest; discs rely on this form. The byte
// count is 64-bit: a file of exactly 4 GiB gets its real digest.
class CContentHashGeneratorAESHash : public IContentHashGeneratorAESHash {
 public:
  CContentHashGeneratorAESHash();
  ~CContentHashGeneratorAESHash() override;
  CContentHashGeneratorAESHash(const CContentHashGeneratorAESHash&) = delete;
  CContentHashGeneratorAESHash& operator=(const CContentHashGeneratorAESHash&) = delete;

  void Init() override;
  void Update(const void* data, uint32_t length) override;
  bool Final(uint8_t out[16]) override;

 private:
  void Compress(const uint8_t block[16]);

  CryptoPP::AES::Encryption m_aes;
  uint32_t m_partialCount = 0;
  uint8_t m_partial[16];
  uint8_t m_chain[16];
  uint64_t m_byteCount = 0;
  bool m_initialised = true;
};

IContentHashGeneratorAESHash* CreateContentHashGeneratorAESHash();

}  // namespace KVLDRMServices
