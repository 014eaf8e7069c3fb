#pragma once
#include <cstdint>

// The fixed values the disc format builds into its digests and its content keys. Anyone who holds
// the program has them, so they are public by nature and protect nothing: what protects a disc
// is its password and its key contributions. Each value is the first 16 bytes of the SHA-1 of a
// readable label, so a reader of discs can rebuild it without this code:
//   AesHashInitialValue   = SHA-1("Kelvane AES-hash initial chaining value")[0..15]
//   ContentKeyInitialValue = SHA-1("Kelvane content key initial chaining value")[0..15]
namespace PublicKeyMaterial {

void AesHashInitialValue(uint8_t out[16]);
void ContentKeyInitialValue(uint8_t out[16]);

}  // namespace PublicKeyMaterial
