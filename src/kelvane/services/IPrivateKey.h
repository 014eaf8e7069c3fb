#pragma once
#include <cstdint>

namespace KVLDRMServices {

class IPublicKey;

class IPrivateKey {
 public:
  virtual ~IPrivateKey() = default;
  virtual bool Sign(uint8_t signature[256], const uint8_t digest[20]) = 0;
  virtual uint32_t GetEncodedLength() = 0;
  // Copies the key's DER bytes (GetEncodedLength of them).
  virtual void GetEncoded(uint8_t* out) = 0;
  virtual bool MatchesPublicKey(IPublicKey* publicKey) = 0;
};

}  // namespace KVLDRMServices
