#include "kelvane/services/CPrivateKey.h"

#include <cstring>
#include <new>
#include <vector>

#include <cryptopp/filters.h>
#include <cryptopp/nbtheory.h>
#include <cryptopp/osrng.h>

#include "kelvane/services/IPublicKey.h"

CPrivateKey::~CPrivateKey() = default;

bool CPrivateKey::Load(const uint8_t* der, uint32_t length) {
  if (!der || length == 0) return false;
  try {
    CryptoPP::RSA::PrivateKey key;
    CryptoPP::ArraySource source(der, length, true);
    key.BERDecode(source);
    if (!key.Validate(CryptoPP::NullRNG(), 0)) return false;
    if (key.GetModulus().BitCount() != kRsaModulusBits) return false;
    CLockedBuffer copy(length);
    std::memcpy(copy.data(), der, length);
    m_signer = std::make_unique<RsaPssScheme::Signer>(key);
    m_der = std::move(copy);
  } catch (const CryptoPP::Exception&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_derLength = length;
  return true;
}

bool CPrivateKey::Sign(uint8_t signature[256], const uint8_t digest[20]) {
  if (!m_signer || !signature || !digest) return false;
  try {
    CryptoPP::AutoSeededRandomPool pool(false, 32);
    m_signer->SignMessage(pool, digest, 20, signature);
  } catch (const CryptoPP::Exception&) {
    return false;
  }
  return true;
}

uint32_t CPrivateKey::GetEncodedLength() { return m_derLength; }

void CPrivateKey::GetEncoded(uint8_t* out) {
  if (out && m_derLength) std::memcpy(out, m_der.data(), m_derLength);
}

bool CPrivateKey::MatchesPublicKey(KVLDRMServices::IPublicKey* publicKey) {
  if (!m_signer || !publicKey || publicKey->GetEncodedLength() == 0) return false;
  try {
    std::vector<uint8_t> der(publicKey->GetEncodedLength());
    publicKey->GetEncoded(der.data());
    CryptoPP::RSA::PublicKey other;
    CryptoPP::ArraySource source(der.data(), der.size(), true);
    other.BERDecode(source);
    const CryptoPP::RSA::PrivateKey& own = m_signer->GetKey();
    if (own.GetModulus() != other.GetModulus()) return false;
    // e = d^-1 mod lcm(p - 1, q - 1): whichever of lcm and (p - 1)(q - 1) the key's maker
    // reduced d by, the inverse modulo the lcm is the public exponent.
    const CryptoPP::Integer lambda =
        CryptoPP::LCM(own.GetPrime1() - CryptoPP::Integer::One(), own.GetPrime2() - CryptoPP::Integer::One());
    return own.GetPrivateExponent().InverseMod(lambda) == other.GetPublicExponent();
  } catch (const CryptoPP::Exception&) {
    return false;
  }
}

namespace KVLDRMServices {
IPrivateKey* CreatePrivateKey(const uint8_t* der, uint32_t length) {
  if (!der || length == 0) return nullptr;
  std::unique_ptr<CPrivateKey> key(new (std::nothrow) CPrivateKey());
  if (!key || !key->Load(der, length)) return nullptr;
  return key.release();
}
}  // namespace KVLDRMServices
