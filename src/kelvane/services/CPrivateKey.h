#pragma once
#include <cstdint>
#include <memory>

#include "kelvane/services/CLockedBuffer.h"
#include "kelvane/services/IPrivateKey.h"
#include "kelvane/services/RsaPssScheme.h"

// An RSA private key loaded from a PKCS #8 PrivateKeyInfo; signs the image digests. Its DER
// bytes are held once, in locked memory that is wiped when the key goes.
class CPrivateKey : public KVLDRMServices::IPrivateKey {
 public:
  CPrivateKey() = default;
  ~CPrivateKey() override;

  // False for a key that does not decode, is not valid or has a modulus other than 2048 bits.
  bool Load(const uint8_t* der, uint32_t length);

  // Deterministic: the salt is empty.
  bool Sign(uint8_t signature[256], const uint8_t digest[20]) override;
  uint32_t GetEncodedLength() override;
  void GetEncoded(uint8_t* out) override;
  bool MatchesPublicKey(KVLDRMServices::IPublicKey* publicKey) override;

 private:
  std::unique_ptr<RsaPssScheme::Signer> m_signer;
  CLockedBuffer m_der;
  uint32_t m_derLength = 0;
};

namespace KVLDRMServices {
// A key loaded from a PKCS #8 PrivateKeyInfo; null for a null pointer, a length of 0 or a key that does not
// load. The caller owns it.
IPrivateKey* CreatePrivateKey(const uint8_t* der, uint32_t length);
}  // namespace KVLDRMServices
