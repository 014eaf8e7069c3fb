#pragma once
#include <cryptopp/sha.h>

#include <cstdint>

#include "kelvane/services/IContentHashGeneratorSHA1.h"

namespace KVLDRMServices {

// SHA-1 of a signed image's bytes. The byte count is 64-bit: an image of exactly 4 GiB is not
// taken for an empty one.
class CContentHashGeneratorSHA1 : public IContentHashGeneratorSHA1 {
 public:
  CContentHashGeneratorSHA1() = default;
  void Init() override;
  void Update(const void* data, uint32_t length) override;
  bool Final(uint8_t out[20]) override;

 private:
  CryptoPP::SHA1 m_sha1;
  uint64_t m_byteCount = 0;
  bool m_initialised = true;
};

IContentHashGeneratorSHA1* CreateContentHashGeneratorSHA1();

}  // namespace KVLDRMServices
