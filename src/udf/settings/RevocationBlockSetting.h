#pragma once
#include <array>
#include <cstdint>

namespace udf {

// The application revocation block that an image records and from which the key contribution of
// its encrypted files is derived. It is a setting, not a secret: the block is written to the disc
// as it stands, and what keeps protected files closed are the passwords and the further key
// contribution. Readers of earlier images derive their keys from the same default, so it must
// not change.
struct RevocationBlockSetting {
  const uint8_t* bytes;
  uint32_t length;
  // Handed to the revocation block structure, not written.
  uint32_t reserved;
};

// A revocation tree (least significant bit first) of a root with two leaves; a lookup that walks
// the key-bit-0 branch finds the left leaf's value at level 31.
inline constexpr std::array<uint8_t, 34> kDefaultRevocationBlock = {
    0xa3, 0x4e, 0x24, 0xd7, 0x81, 0x38, 0x52, 0xaf, 0xc5, 0xdb, 0x70, 0x0a,
    0xe1, 0x42, 0xb5, 0x9c, 0x2b, 0x89, 0x3b, 0x10, 0xc7, 0xe0, 0x57, 0x2e,
    0xbd, 0x28, 0x52, 0x8d, 0xb6, 0x63, 0xf8, 0xca, 0x05, 0x00};

inline constexpr RevocationBlockSetting kDefaultRevocationBlockSetting = {
    kDefaultRevocationBlock.data(), static_cast<uint32_t>(kDefaultRevocationBlock.size()), 0};

}  // namespace udf
