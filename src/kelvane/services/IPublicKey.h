#pragma once
#include <cstdint>

namespace KVLDRMServices {

class IPublicKey {
 public:
  virtual ~IPublicKey() = default;
  virtual bool Verify(const uint8_t signature[256], const uint8_t digest[20]) = 0;
  virtual uint32_t GetEncodedLength() = 0;
  // Copies the key's DER bytes (GetEncodedLength of them).
  virtual void GetEncoded(uint8_t* out) = 0;
  virtual void GetId(uint8_t out[16]) = 0;
};

}  // namespace KVLDRMServices
