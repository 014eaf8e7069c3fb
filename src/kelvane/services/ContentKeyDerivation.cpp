#include "kelvane/services/ContentKeyDerivation.h"

#include <cryptopp/sha.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "kelvane/services/CContentHashGeneratorAESHash.h"
#include "kelvane/services/FastAes.h"

namespace KVLDRMServices {
namespace {

void AppendUtf16Le(std::vector<uint8_t>& out, uint32_t unit) {
  out.push_back(static_cast<uint8_t>(unit));
  out.push_back(static_cast<uint8_t>(unit >> 8));
}

void AesHashOf(const uint8_t* data, size_t length, uint8_t out[16]) {
  CContentHashGeneratorAESHash hash;
  hash.Update(data, static_cast<uint32_t>(length));
  if (!hash.Final(out)) std::memset(out, 0, 16);
}

void LabelledSha1(std::string_view label, const uint8_t* a, const uint8_t* b, uint8_t out[16]) {
  CryptoPP::SHA1 sha1;
  sha1.Update(reinterpret_cast<const CryptoPP::byte*>(label.data()), label.size());
  sha1.Update(a, 16);
  if (b) sha1.Update(b, 16);
  uint8_t digest[CryptoPP::SHA1::DIGESTSIZE];
  sha1.Final(digest);
  std::memcpy(out, digest, 16);
  explicit_bzero(digest, sizeof digest);
}

void StoreBE32(uint32_t value, uint8_t* out) {
  out[0] = static_cast<uint8_t>(value >> 24);
  out[1] = static_cast<uint8_t>(value >> 16);
  out[2] = static_cast<uint8_t>(value >> 8);
  out[3] = static_cast<uint8_t>(value);
}

}  // namespace

void TextContributionSecret(const wchar_t* text, uint8_t secret[16]) {
  std::vector<uint8_t> units;
  for (const wchar_t* p = text; p && *p; ++p) {
    const uint32_t c = static_cast<uint32_t>(*p);
    if (c > 0xFFFF) {
      AppendUtf16Le(units, 0xD800 + ((c - 0x10000) >> 10));
      AppendUtf16Le(units, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      AppendUtf16Le(units, c);
    }
  }
  AesHashOf(units.data(), units.size(), secret);
  // An empty text has no buffer, and the wipe must not be handed a null one.
  if (!units.empty()) explicit_bzero(units.data(), units.size());
}

void RevocationContributionSecret(const uint8_t entry[16], uint8_t level, uint8_t secret[16]) {
  uint8_t block[17];
  std::memcpy(block, entry, 16);
  block[16] = level;
  AesHashOf(block, sizeof block, secret);
  explicit_bzero(block, sizeof block);
}

void ContentKeyCompress(uint8_t chain[16], const uint8_t block[16]) {
  uint8_t encrypted[16];
  FastAes::EncryptBlock128(chain, block, encrypted);
  for (int i = 0; i < 16; ++i) chain[i] = static_cast<uint8_t>(encrypted[i] ^ block[i]);
  explicit_bzero(encrypted, sizeof encrypted);
}

void SectorIvKey(const uint8_t contentKey[16], uint8_t ivKey[16]) {
  uint8_t digest[CryptoPP::SHA1::DIGESTSIZE];
  CryptoPP::SHA1().CalculateDigest(digest, contentKey, 16);
  std::memcpy(ivKey, digest, 16);
  explicit_bzero(digest, sizeof digest);
}

void SectorIv(const uint8_t ivKey[16], uint32_t sector, uint8_t iv[16]) {
  uint8_t block[16] = {};
  StoreBE32(sector, block);
  FastAes::EncryptBlock128(ivKey, block, iv);
}

void ContributionCheckValue(const uint8_t secret[16], uint8_t out[16]) {
  LabelledSha1("Kelvane check value", secret, nullptr, out);
}

void CombinedCheckValue(const uint8_t secret[16], const uint8_t further[16], uint8_t out[16]) {
  LabelledSha1("Kelvane combined check value", secret, further, out);
}

}  // namespace KVLDRMServices
