// The processor path for 128-bit keys. Each routine loads the round keys into vector registers
// once and keeps them there across the blocks of the call; decryption derives the inverse round
// keys from the encryption schedule on entry, so one schedule serves both directions.
#include <immintrin.h>

#include <cstring>

#include "kelvane/services/FastAes.h"

#define AESNI_TARGET __attribute__((target("aes,sse4.1")))

namespace FastAes {
namespace {

constexpr size_t kBlock = 16;
constexpr size_t kLanes = 8;

bool WholeBlocks(size_t length) {
  return length != 0 && length % kBlock == 0;
}

struct RoundKeys {
  __m128i k[11];
};

AESNI_TARGET RoundKeys LoadEncryptKeys(const AesNiSchedule* schedule) {
  RoundKeys keys;
  for (int i = 0; i < 11; ++i)
    keys.k[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(schedule->roundKeys) + i);
  return keys;
}

AESNI_TARGET RoundKeys LoadDecryptKeys(const AesNiSchedule* schedule) {
  const RoundKeys forward = LoadEncryptKeys(schedule);
  RoundKeys keys;
  keys.k[0] = forward.k[10];
  for (int i = 1; i < 10; ++i) keys.k[i] = _mm_aesimc_si128(forward.k[10 - i]);
  keys.k[10] = forward.k[0];
  return keys;
}

AESNI_TARGET inline __m128i EncryptOne(__m128i b, const RoundKeys& keys) {
  b = _mm_xor_si128(b, keys.k[0]);
  for (int i = 1; i < 10; ++i) b = _mm_aesenc_si128(b, keys.k[i]);
  return _mm_aesenclast_si128(b, keys.k[10]);
}

AESNI_TARGET inline __m128i DecryptOne(__m128i b, const RoundKeys& keys) {
  b = _mm_xor_si128(b, keys.k[0]);
  for (int i = 1; i < 10; ++i) b = _mm_aesdec_si128(b, keys.k[i]);
  return _mm_aesdeclast_si128(b, keys.k[10]);
}

// Blocks of several lanes go through each round together so that their instructions overlap.
template <size_t N>
AESNI_TARGET inline void EncryptLanes(__m128i (&b)[N], const RoundKeys& keys) {
#pragma GCC unroll 8
  for (size_t j = 0; j < N; ++j) b[j] = _mm_xor_si128(b[j], keys.k[0]);
#pragma GCC unroll 9
  for (int i = 1; i < 10; ++i)
#pragma GCC unroll 8
    for (size_t j = 0; j < N; ++j) b[j] = _mm_aesenc_si128(b[j], keys.k[i]);
#pragma GCC unroll 8
  for (size_t j = 0; j < N; ++j) b[j] = _mm_aesenclast_si128(b[j], keys.k[10]);
}

template <size_t N>
AESNI_TARGET inline void DecryptLanes(__m128i (&b)[N], const RoundKeys& keys) {
#pragma GCC unroll 8
  for (size_t j = 0; j < N; ++j) b[j] = _mm_xor_si128(b[j], keys.k[0]);
#pragma GCC unroll 9
  for (int i = 1; i < 10; ++i)
#pragma GCC unroll 8
    for (size_t j = 0; j < N; ++j) b[j] = _mm_aesdec_si128(b[j], keys.k[i]);
#pragma GCC unroll 8
  for (size_t j = 0; j < N; ++j) b[j] = _mm_aesdeclast_si128(b[j], keys.k[10]);
}

AESNI_TARGET inline __m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

AESNI_TARGET inline void Store(uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

template <int Rcon>
AESNI_TARGET inline __m128i NextRoundKey(__m128i key) {
  __m128i assist = _mm_shuffle_epi32(_mm_aeskeygenassist_si128(key, Rcon), 0xFF);
  key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
  key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
  key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
  return _mm_xor_si128(key, assist);
}

// CBC decryption is parallel across blocks: each lane needs only its own and the previous
// ciphertext block, both read before anything is written, so the buffers may be the same.
AESNI_TARGET void CbcDecrypt(const uint8_t* in, uint8_t* out, size_t length,
                             const AesNiSchedule* schedule, const uint8_t iv[16]) {
  const RoundKeys keys = LoadDecryptKeys(schedule);
  __m128i previous = Load(iv);
  size_t offset = 0;
  for (; offset + kLanes * kBlock <= length; offset += kLanes * kBlock) {
    __m128i cipher[kLanes];
    __m128i b[kLanes];
#pragma GCC unroll 8
    for (size_t j = 0; j < kLanes; ++j) b[j] = cipher[j] = Load(in + offset + j * kBlock);
    DecryptLanes(b, keys);
    Store(out + offset, _mm_xor_si128(b[0], previous));
#pragma GCC unroll 8
    for (size_t j = 1; j < kLanes; ++j) Store(out + offset + j * kBlock, _mm_xor_si128(b[j], cipher[j - 1]));
    previous = cipher[kLanes - 1];
  }
  for (; offset < length; offset += kBlock) {
    const __m128i cipher = Load(in + offset);
    Store(out + offset, _mm_xor_si128(DecryptOne(cipher, keys), previous));
    previous = cipher;
  }
}

template <size_t N>
AESNI_TARGET void CbcEncryptLanes(const uint8_t* in, uint8_t* out, size_t streamLength,
                                  const RoundKeys& keys, const uint8_t (*ivs)[16]) {
  __m128i chain[N];
#pragma GCC unroll 8
  for (size_t j = 0; j < N; ++j) chain[j] = Load(ivs[j]);
  for (size_t offset = 0; offset < streamLength; offset += kBlock) {
#pragma GCC unroll 8
    for (size_t j = 0; j < N; ++j)
      chain[j] = _mm_xor_si128(chain[j], Load(in + j * streamLength + offset));
    EncryptLanes(chain, keys);
#pragma GCC unroll 8
    for (size_t j = 0; j < N; ++j) Store(out + j * streamLength + offset, chain[j]);
  }
}

}  // namespace

AESNI_TARGET int AesNiExpandKey128(const uint8_t key[16], AesNiSchedule* schedule) {
  __m128i* k = reinterpret_cast<__m128i*>(schedule->roundKeys);
  k[0] = Load(key);
  k[1] = NextRoundKey<0x01>(k[0]);
  k[2] = NextRoundKey<0x02>(k[1]);
  k[3] = NextRoundKey<0x04>(k[2]);
  k[4] = NextRoundKey<0x08>(k[3]);
  k[5] = NextRoundKey<0x10>(k[4]);
  k[6] = NextRoundKey<0x20>(k[5]);
  k[7] = NextRoundKey<0x40>(k[6]);
  k[8] = NextRoundKey<0x80>(k[7]);
  k[9] = NextRoundKey<0x1B>(k[8]);
  k[10] = NextRoundKey<0x36>(k[9]);
  return 0;
}

AESNI_TARGET int AesNiCbcEncrypt128(const uint8_t* in, uint8_t* out, size_t length,
                                    const AesNiSchedule* schedule, const uint8_t iv[16]) {
  if (!WholeBlocks(length)) return 1;
  const RoundKeys keys = LoadEncryptKeys(schedule);
  __m128i chain = Load(iv);
  for (size_t offset = 0; offset < length; offset += kBlock) {
    chain = EncryptOne(_mm_xor_si128(chain, Load(in + offset)), keys);
    Store(out + offset, chain);
  }
  return 0;
}

int AesNiCbcDecrypt128(const uint8_t* in, uint8_t* out, size_t length, const AesNiSchedule* schedule,
                       const uint8_t iv[16]) {
  if (!WholeBlocks(length)) return 1;
  CbcDecrypt(in, out, length, schedule, iv);
  return 0;
}

int AesNiCbcDecryptInPlace128(uint8_t* buffer, size_t length, const AesNiSchedule* schedule,
                              const uint8_t iv[16]) {
  if (!WholeBlocks(length)) return 1;
  CbcDecrypt(buffer, buffer, length, schedule, iv);
  return 0;
}

AESNI_TARGET int AesNiEcbEncrypt128(const uint8_t* in, uint8_t* out, size_t length,
                                    const AesNiSchedule* schedule) {
  if (!WholeBlocks(length)) return 1;
  const RoundKeys keys = LoadEncryptKeys(schedule);
  size_t offset = 0;
  for (; offset + kLanes * kBlock <= length; offset += kLanes * kBlock) {
    __m128i b[kLanes];
    for (size_t j = 0; j < kLanes; ++j) b[j] = Load(in + offset + j * kBlock);
    EncryptLanes(b, keys);
    for (size_t j = 0; j < kLanes; ++j) Store(out + offset + j * kBlock, b[j]);
  }
  for (; offset < length; offset += kBlock) Store(out + offset, EncryptOne(Load(in + offset), keys));
  return 0;
}

AESNI_TARGET int AesNiEcbDecrypt128(const uint8_t* in, uint8_t* out, size_t length,
                                    const AesNiSchedule* schedule) {
  if (!WholeBlocks(length)) return 1;
  const RoundKeys keys = LoadDecryptKeys(schedule);
  size_t offset = 0;
  for (; offset + kLanes * kBlock <= length; offset += kLanes * kBlock) {
    __m128i b[kLanes];
    for (size_t j = 0; j < kLanes; ++j) b[j] = Load(in + offset + j * kBlock);
    DecryptLanes(b, keys);
    for (size_t j = 0; j < kLanes; ++j) Store(out + offset + j * kBlock, b[j]);
  }
  for (; offset < length; offset += kBlock) Store(out + offset, DecryptOne(Load(in + offset), keys));
  return 0;
}

int AesNiCbcEncryptStreams128(const uint8_t* in, uint8_t* out, size_t streamLength, size_t count,
                              const AesNiSchedule* schedule, const uint8_t (*ivs)[16]) {
  if (!WholeBlocks(streamLength) || count == 0) return 1;
  const RoundKeys keys = LoadEncryptKeys(schedule);
  size_t stream = 0;
  for (; stream + kLanes <= count; stream += kLanes)
    CbcEncryptLanes<kLanes>(in + stream * streamLength, out + stream * streamLength, streamLength,
                            keys, ivs + stream);
  for (; stream + 4 <= count; stream += 4)
    CbcEncryptLanes<4>(in + stream * streamLength, out + stream * streamLength, streamLength, keys,
                       ivs + stream);
  for (; stream < count; ++stream)
    CbcEncryptLanes<1>(in + stream * streamLength, out + stream * streamLength, streamLength, keys,
                       ivs + stream);
  return 0;
}

}  // namespace FastAes
