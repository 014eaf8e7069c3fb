#include "kelvane/services/PublicKeyMaterial.h"

#include <cryptopp/sha.h>

#include <cstring>
#include <string_view>

namespace PublicKeyMaterial {
namespace {

void FromLabel(std::string_view label, uint8_t out[16]) {
  uint8_t digest[CryptoPP::SHA1::DIGESTSIZE];
  CryptoPP::SHA1().CalculateDigest(digest, reinterpret_cast<const CryptoPP::byte*>(label.data()),
                                   label.size());
  std::memcpy(out, digest, 16);
}

}  // namespace

void AesHashInitialValue(uint8_t out[16]) {
  FromLabel("Kelvane AES-hash initial chaining value", out);
}

void ContentKeyInitialValue(uint8_t out[16]) {
  FromLabel("Kelvane content key initial chaining value", out);
}

}  // namespace PublicKeyMaterial
