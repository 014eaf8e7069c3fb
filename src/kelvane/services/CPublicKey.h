#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "kelvane/services/IPublicKey.h"
#include "kelvane/services/RsaPssScheme.h"

// An RSA public key loaded from an X.509 SubjectPublicKeyInfo; verifies the image signatures.
class CPublicKey : public KVLDRMServices::IPublicKey {
 public:
  CPublicKey() = default;
  ~CPublicKey() override;

  // False for a key that does not decode, is not valid or has a modulus other than 2048 bits.
  bool Load(const uint8_t* der, uint32_t length);

  bool Verify(const uint8_t signature[256], const uint8_t digest[20]) override;
  uint32_t GetEncodedLength() override;
  void GetEncoded(uint8_t* out) override;
  // The AES-hash of the DER bytes.
  void GetId(uint8_t out[16]) override;

  const CryptoPP::RSA::PublicKey& Key() const { return m_verifier->GetKey(); }

 private:
  std::unique_ptr<RsaPssScheme::Verifier> m_verifier;
  std::vector<uint8_t> m_der;
  uint32_t m_derLength = 0;
  std::array<uint8_t, 16> m_id{};
};

namespace KVLDRMServices {
// A key loaded from an X.509 SubjectPublicKeyInfo; null for a null pointer, a length of 0 or a key that does not
// load. The caller owns it.
IPublicKey* CreatePublicKey(const uint8_t* der, uint32_t length);
}  // namespace KVLDRMServices
