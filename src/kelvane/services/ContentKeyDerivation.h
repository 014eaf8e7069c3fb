#pragma once
#include <cstdint>

// How the content of protected files is keyed, written out so that a reader of discs can follow
// it with nothing but AES-128, SHA-1 and the AES-hash. E_K(x) is AES-128 encryption of one block
// under K; C(H, m) = E_H(m) XOR m is the AES-hash's compression; BE32 is big-endian.
//
// Key contributions, 16 bytes each:
//   password:   AesHash(UTF-16LE text, no terminator); an empty text gives 16 zero bytes.
//   revocation: AesHash(entry[16] || level[1]) for the revocation block's entry and its level.
//   further:    the 16 bytes the keyed registry holds for access mode 1.
// Content key, from the contributions c1..cn in the fixed order of the encryption:
//   H0 = PublicKeyMaterial::ContentKeyInitialValue, Hi = C(H(i-1), ci),
//   K  = C(Hn, 12 zero bytes || BE32(n)).
// Per-sector initial value (the encrypted sector number, as ESSIV does it):
//   S = SHA-1(K)[0..15], IV(s) = E_S(BE32(s) || 12 zero bytes).
// Each 2048-byte sector s is AES-128-CBC under K with IV(s), without padding and without
// authentication.
// Check values, 16 bytes, kept in the file table so that a password can be told right or wrong:
//   one contribution c:        SHA-1("Kelvane check value" || c)[0..15]
//   contribution c, further f: SHA-1("Kelvane combined check value" || c || f)[0..15]
namespace KVLDRMServices {

constexpr uint32_t kContentSectorSize = 2048;

void TextContributionSecret(const wchar_t* text, uint8_t secret[16]);
void RevocationContributionSecret(const uint8_t entry[16], uint8_t level, uint8_t secret[16]);

// C(chain, block), in place.
void ContentKeyCompress(uint8_t chain[16], const uint8_t block[16]);
void SectorIvKey(const uint8_t contentKey[16], uint8_t ivKey[16]);
void SectorIv(const uint8_t ivKey[16], uint32_t sector, uint8_t iv[16]);

void ContributionCheckValue(const uint8_t secret[16], uint8_t out[16]);
void CombinedCheckValue(const uint8_t secret[16], const uint8_t further[16], uint8_t out[16]);

}  // namespace KVLDRMServices
