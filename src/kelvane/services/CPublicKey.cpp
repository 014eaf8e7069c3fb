#include "kelvane/services/CPublicKey.h"

#include <string.h>

#include <cstring>
#include <new>

#include <cryptopp/filters.h>

#include "kelvane/services/CContentHashGeneratorAESHash.h"

CPublicKey::~CPublicKey() = default;

bool CPublicKey::Load(const uint8_t* der, uint32_t length) {
  if (!der || length == 0) return false;
  try {
    CryptoPP::RSA::PublicKey key;
    CryptoPP::ArraySource source(der, length, true);
    key.BERDecode(source);
    if (!key.Validate(CryptoPP::NullRNG(), 0)) return false;
    if (key.GetModulus().BitCount() != kRsaModulusBits) return false;
    m_verifier = std::make_unique<RsaPssScheme::Verifier>(key);
  } catch (const CryptoPP::Exception&) {
    return false;
  }
  // The id recorded beside the signature is the AES-hash of the key's DER bytes.
  std::unique_ptr<KVLDRMServices::IContentHashGeneratorAESHash> hash(
      KVLDRMServices::CreateContentHashGeneratorAESHash());
  if (!hash) return false;
  hash->Update(der, length);
  if (!hash->Final(m_id.data())) return false;
  m_der.assign(der, der + length);
  m_derLength = length;
  return true;
}

bool CPublicKey::Verify(const uint8_t signature[256], const uint8_t digest[20]) {
  if (!m_verifier || !signature || !digest) return false;
  uint8_t signatureCopy[kSignatureSize];
  uint8_t digestCopy[20];
  std::memcpy(signatureCopy, signature, sizeof signatureCopy);
  std::memcpy(digestCopy, digest, sizeof digestCopy);
  bool valid = false;
  try {
    valid = m_verifier->VerifyMessage(digestCopy, sizeof digestCopy, signatureCopy,
                                      m_verifier->SignatureLength());
  } catch (const CryptoPP::Exception&) {
    valid = false;
  }
  explicit_bzero(signatureCopy, sizeof signatureCopy);
  explicit_bzero(digestCopy, sizeof digestCopy);
  return valid;
}

uint32_t CPublicKey::GetEncodedLength() { return m_derLength; }

void CPublicKey::GetEncoded(uint8_t* out) {
  if (out && m_derLength) std::memcpy(out, m_der.data(), m_derLength);
}

void CPublicKey::GetId(uint8_t out[16]) {
  if (out) std::memcpy(out, m_id.data(), m_id.size());
}

namespace KVLDRMServices {
IPublicKey* CreatePublicKey(const uint8_t* der, uint32_t length) {
  if (!der || length == 0) return nullptr;
  std::unique_ptr<CPublicKey> key(new (std::nothrow) CPublicKey());
  if (!key || !key->Load(der, length)) return nullptr;
  return key.release();
}
}  // namespace KVLDRMServices
