// Wrappers over a 128-bit key. Each builds its key schedule on the stack, uses the path the
// process-wide switch names and wipes the schedule before it returns; nothing is cached.
#include <algorithm>
#include <cstring>

#include "kelvane/services/FastAes.h"

namespace FastAes {
namespace {

constexpr size_t kBlock = 16;

bool ProcessorPath() {
  uint32_t on = 0;
  GetCryptoFeatures(&on);
  return on != 0;
}

bool WholeBlocks(size_t length) {
  return length != 0 && length % kBlock == 0;
}

template <typename T>
void Wipe(T& value) {
  explicit_bzero(&value, sizeof value);
}

}  // namespace

int ContentCbcEncrypt(const uint8_t iv[16], const uint8_t key[16], const uint8_t* in, size_t length,
                      uint8_t* out, uint8_t next[16]) {
  if (!iv || !key || !in || !out || !WholeBlocks(length)) return 0;
  int result;
  if (ProcessorPath()) {
    AesNiSchedule schedule;
    AesNiExpandKey128(key, &schedule);
    result = AesNiCbcEncrypt128(in, out, length, &schedule, iv) == 0;
    Wipe(schedule);
  } else {
    AesEncryptContext context;
    uint8_t chain[kBlock];
    std::memcpy(chain, iv, kBlock);
    result = AesEncryptKey128(key, &context) == 0 && AesCbcEncrypt(in, out, length, chain, &context) == 0;
    Wipe(context);
  }
  if (result && next) std::memcpy(next, out + length - kBlock, kBlock);
  return result;
}

int ContentCbcDecrypt(const uint8_t iv[16], const uint8_t key[16], const uint8_t* in, size_t length,
                      uint8_t* out, uint8_t next[16]) {
  if (!iv || !key || !in || !out || !WholeBlocks(length)) return 0;
  // Taken before an in-place decryption overwrites the last ciphertext block.
  uint8_t last[kBlock];
  std::memcpy(last, in + length - kBlock, kBlock);
  int result;
  if (ProcessorPath()) {
    AesNiSchedule schedule;
    AesNiExpandKey128(key, &schedule);
    result = (in == out ? AesNiCbcDecryptInPlace128(out, length, &schedule, iv)
                        : AesNiCbcDecrypt128(in, out, length, &schedule, iv)) == 0;
    Wipe(schedule);
  } else {
    AesDecryptContext context;
    uint8_t chain[kBlock];
    std::memcpy(chain, iv, kBlock);
    result = AesDecryptKey128(key, &context) == 0 && AesCbcDecrypt(in, out, length, chain, &context) == 0;
    Wipe(context);
  }
  if (result && next) std::memcpy(next, last, kBlock);
  return result;
}

int ContentCbcEncryptStreams(const uint8_t (*ivs)[16], const uint8_t key[16], const uint8_t* in,
                             size_t streamLength, size_t count, uint8_t* out) {
  if (!ivs || !key || !in || !out || !WholeBlocks(streamLength)) return 0;
  if (count == 0) return 1;
  if (ProcessorPath()) {
    AesNiSchedule schedule;
    AesNiExpandKey128(key, &schedule);
    const int result = AesNiCbcEncryptStreams128(in, out, streamLength, count, &schedule, ivs) == 0;
    Wipe(schedule);
    return result;
  }
  AesEncryptContext context;
  AesEncryptKey128(key, &context);
  uint8_t chain[kBlock];
  int result = 1;
  for (size_t i = 0; i < count && result; ++i) {
    std::memcpy(chain, ivs[i], kBlock);
    result = AesCbcEncrypt(in + i * streamLength, out + i * streamLength, streamLength, chain,
                           &context) == 0;
  }
  Wipe(context);
  return result;
}

int TableCbcEncrypt128(uint8_t chain[16], const uint8_t key[16], const uint8_t* in, size_t length,
                       uint8_t* out) {
  if (!chain || !key || !in || !out) return 0;
  AesEncryptContext context;
  const int result = AesEncryptKey128(key, &context) == 0 && AesCbcEncrypt(in, out, length, chain, &context) == 0;
  Wipe(context);
  return result;
}

int TableCbcDecrypt128(uint8_t chain[16], const uint8_t key[16], const uint8_t* in, size_t length,
                       uint8_t* out) {
  if (!chain || !key || !in || !out) return 0;
  AesDecryptContext context;
  const int result = AesDecryptKey128(key, &context) == 0 && AesCbcDecrypt(in, out, length, chain, &context) == 0;
  Wipe(context);
  return result;
}

int EncryptBlock128(const uint8_t key[16], const uint8_t in[16], uint8_t out[16]) {
  if (!key || !in || !out) return 0;
  AesEncryptContext context;
  const int result = AesEncryptKey128(key, &context) == 0 && AesEncryptBlock(in, out, &context) == 0;
  Wipe(context);
  return result;
}

int DecryptBlock128(const uint8_t key[16], const uint8_t in[16], uint8_t out[16]) {
  if (!key || !in || !out) return 0;
  AesDecryptContext context;
  const int result = AesDecryptKey128(key, &context) == 0 && AesDecryptBlock(in, out, &context) == 0;
  Wipe(context);
  return result;
}

namespace {

// Both counter modes run whole blocks through ECB and XOR only the bytes a last partial block
// needs; next is called after each block to move the counter block on.
template <typename Next>
int CounterMode(const uint8_t key[16], uint8_t counter[16], const uint8_t* in, size_t length,
                uint8_t* out, Next next) {
  AesEncryptContext context;
  AesEncryptKey128(key, &context);
  uint8_t keystream[kBlock];
  for (size_t offset = 0; offset < length; offset += kBlock) {
    AesEncryptBlock(counter, keystream, &context);
    const size_t bytes = std::min(kBlock, length - offset);
    for (size_t i = 0; i < bytes; ++i) out[offset + i] = static_cast<uint8_t>(in[offset + i] ^ keystream[i]);
    next(counter);
  }
  Wipe(context);
  Wipe(keystream);
  return 1;
}

void IncrementBigEndian(uint8_t* bytes, size_t count) {
  for (size_t i = count; i-- > 0;)
    if (++bytes[i] != 0) break;
}

}  // namespace

int Ctr32Crypt128(const uint8_t key[16], uint32_t counter, const uint8_t* in, size_t length,
                  uint8_t* out) {
  if (!key || !in || !out) return 0;
  // 12 zero bytes, then the counter most significant byte first; it wraps from 0xFFFFFFFF to 0.
  uint8_t block[kBlock] = {};
  auto store = [](uint8_t* b, uint32_t value) {
    b[12] = static_cast<uint8_t>(value >> 24);
    b[13] = static_cast<uint8_t>(value >> 16);
    b[14] = static_cast<uint8_t>(value >> 8);
    b[15] = static_cast<uint8_t>(value);
  };
  store(block, counter);
  return CounterMode(key, block, in, length, out, [&](uint8_t* b) { store(b, ++counter); });
}

int Ctr64Crypt128(const uint8_t key[16], uint8_t counter[16], const uint8_t* in, size_t length,
                  uint8_t* out) {
  if (!key || !counter || !in || !out) return 0;
  return CounterMode(key, counter, in, length, out, [](uint8_t* b) { IncrementBigEndian(b + 8, 8); });
}

}  // namespace FastAes
