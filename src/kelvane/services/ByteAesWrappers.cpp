// Wrappers over a 128-bit key: each sets the key up for the call, stops at the first failing
// step and wipes its context before returning.
#include <algorithm>
#include <cstring>

#include "kelvane/services/ByteAes.h"
#include "kelvane/services/CDaviesMeyerDigest.h"

namespace ByteAes {
namespace {

constexpr size_t kBlock = 16;

template <typename T>
void Wipe(T& value) {
  explicit_bzero(&value, sizeof value);
}

void IncrementTail(uint8_t counter[16], unsigned width) {
  for (unsigned i = 0; i < width; ++i)
    if (++counter[15 - i] != 0) break;
}

}  // namespace

int EncryptBlockWithKey(const uint8_t key[16], const uint8_t in[16], uint8_t out[16]) {
  if (!key || !in || !out) return 0;
  AesEncryptContext context;
  const int ok = TableEncryptKey128(key, &context) == 0 && TableEncryptBlock(in, out, &context) == 0;
  Wipe(context);
  return ok;
}

int DecryptBlockWithKey(const uint8_t key[16], const uint8_t in[16], uint8_t out[16]) {
  if (!key || !in || !out) return 0;
  AesDecryptContext context;
  const int ok = TableDecryptKey128(key, &context) == 0 && TableDecryptBlock(in, out, &context) == 0;
  Wipe(context);
  return ok;
}

int CbcDecryptWithKey(const uint8_t iv[16], const uint8_t key[16], const uint8_t* in, size_t length,
                      uint8_t* out) {
  if (!iv || !key || !in || !out) return 0;
  uint8_t chain[kBlock];
  CopyBlock(chain, iv);
  AesDecryptContext context;
  const int ok = TableDecryptKey128(key, &context) == 0 && TableCbcDecrypt(in, out, length, chain, &context) == 0;
  Wipe(context);
  return ok;
}

int CbcDecryptBlocksWithKey(const uint8_t iv[16], const uint8_t key[16], const uint8_t* in,
                            size_t length, uint8_t* out, uint8_t next[16]) {
  if (!iv || !key || !in || !out) return 0;
  AesDecryptContext context;
  if (TableDecryptKey128(key, &context) != 0) return 0;
  if (length == 0 || length % kBlock) {
    Wipe(context);
    return 1;
  }
  uint8_t previous[kBlock];
  uint8_t cipher[kBlock];
  uint8_t plain[kBlock];
  CopyBlock(previous, iv);
  int ok = 1;
  for (size_t offset = 0; offset < length && ok; offset += kBlock) {
    // The ciphertext block is kept before an in-place output overwrites it.
    CopyBlock(cipher, in + offset);
    ok = TableDecryptBlock(cipher, plain, &context) == 0 && XorInto(out + offset, plain, previous, kBlock);
    CopyBlock(previous, cipher);
  }
  if (ok && next) CopyBlock(next, previous);
  Wipe(context);
  Wipe(plain);
  return ok;
}

int CtrCryptWithKey(const uint8_t key[16], uint8_t counter[16], unsigned width, const uint8_t* in,
                    size_t length, uint8_t* out) {
  if (!key || !counter || !in || !out || width == 0 || width > 16) return 0;
  AesEncryptContext context;
  if (TableEncryptKey128(key, &context) != 0) return 0;
  uint8_t keystream[kBlock];
  int ok = 1;
  for (size_t offset = 0; offset < length && ok; offset += kBlock) {
    ok = TableEncryptBlock(counter, keystream, &context) == 0 &&
         XorInto(out + offset, in + offset, keystream, std::min(kBlock, length - offset));
    IncrementTail(counter, width);
  }
  Wipe(context);
  Wipe(keystream);
  return ok;
}

int Ctr128CryptWithKey(const uint8_t key[16], uint8_t counter[16], const uint8_t* in, size_t length,
                       uint8_t* out) {
  return CtrCryptWithKey(key, counter, 16, in, length, out);
}

int Ctr64CryptWithKey(const uint8_t key[16], uint8_t counter[16], const uint8_t* in, size_t length,
                      uint8_t* out) {
  return CtrCryptWithKey(key, counter, 8, in, length, out);
}

int Ctr32CryptWithKey(const uint8_t key[16], uint8_t counter[16], const uint8_t* in, size_t length,
                      uint8_t* out) {
  return CtrCryptWithKey(key, counter, 4, in, length, out);
}

int CtrCryptFromCounter(const uint8_t key[16], uint32_t counter, const uint8_t* in, size_t length,
                        uint8_t* out) {
  uint8_t block[kBlock] = {};
  StoreBE32(block + 12, counter);
  return CtrCryptWithKey(key, block, 16, in, length, out);
}

int CtrCryptNonce64(const uint8_t key[16], uint64_t nonce, uint64_t counter, const uint8_t* in,
                    size_t length, uint8_t* out) {
  if (!key || !in || !out || length % kBlock) return 0;
  uint8_t block[kBlock];
  StoreBE64(block, nonce);
  StoreBE64(block + 8, counter);
  // The counter is the whole last 8 bytes, wrapping within them.
  return CtrCryptWithKey(key, block, 8, in, length, out);
}

int DaviesMeyerDigest(const uint8_t iv[16], const uint8_t* message, uint64_t length,
                      uint8_t digest[16]) {
  if (!iv || !message || !digest) return 0;
  CDaviesMeyerDigest hash(iv);
  return hash.Update(message, length) && hash.Final(digest);
}

}  // namespace ByteAes
