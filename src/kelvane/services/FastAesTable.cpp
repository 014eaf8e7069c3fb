// Key set-up and single blocks of the table-driven cipher. Columns are handled as 32-bit words
// with the first byte of the column most significant; the round tables hold one rotation of each
// column and the other three are read by rotating it.
#include <bit>
#include <cstring>

#include "kelvane/services/AesTables.h"
#include "kelvane/services/FastAes.h"

namespace FastAes {
namespace {

using AesTables::kDecryptTable;
using AesTables::kEncryptTable;
using AesTables::kInverseSbox;
using AesTables::kSbox;

uint32_t LoadWord(const uint8_t* p) {
  return AesTables::Word(p[0], p[1], p[2], p[3]);
}

void StoreWord(uint32_t w, uint8_t* p) {
  p[0] = static_cast<uint8_t>(w >> 24);
  p[1] = static_cast<uint8_t>(w >> 16);
  p[2] = static_cast<uint8_t>(w >> 8);
  p[3] = static_cast<uint8_t>(w);
}

uint32_t SubWord(uint32_t w) {
  return AesTables::Word(kSbox[w >> 24], kSbox[(w >> 16) & 0xFF], kSbox[(w >> 8) & 0xFF],
                         kSbox[w & 0xFF]);
}

uint32_t InvMixColumn(uint32_t w) {
  // The decryption table holds InvMixColumns of S^-1(x); feeding it S(x) leaves InvMixColumns.
  return kDecryptTable[kSbox[w >> 24]] ^ std::rotr(kDecryptTable[kSbox[(w >> 16) & 0xFF]], 8) ^
         std::rotr(kDecryptTable[kSbox[(w >> 8) & 0xFF]], 16) ^
         std::rotr(kDecryptTable[kSbox[w & 0xFF]], 24);
}

bool ValidRounds(uint8_t rounds) {
  return rounds == 160 || rounds == 192 || rounds == 224;
}

// The rounds byte and the three after it are written as one unit: a new key resets the position.
template <typename Context>
void SetRounds(Context* context, int rounds) {
  const uint32_t trailer = static_cast<uint32_t>(rounds * 16);
  std::memcpy(&context->rounds, &trailer, sizeof trailer);
}

int ExpandEncryptKey(const uint8_t* key, int keyWords, AesEncryptContext* context) {
  const int rounds = keyWords + 6;
  const int total = 4 * (rounds + 1);
  uint32_t* w = context->roundKeys;
  for (int i = 0; i < keyWords; ++i) w[i] = LoadWord(key + 4 * i);
  for (int i = keyWords; i < total; ++i) {
    uint32_t t = w[i - 1];
    if (i % keyWords == 0) {
      t = SubWord(std::rotl(t, 8)) ^ (uint32_t{AesTables::kRoundConstants[i / keyWords - 1]} << 24);
    } else if (keyWords > 6 && i % keyWords == 4) {
      t = SubWord(t);
    }
    w[i] = w[i - keyWords] ^ t;
  }
  SetRounds(context, rounds);
  return 0;
}

int ExpandDecryptKey(const uint8_t* key, int keyWords, AesDecryptContext* context) {
  AesEncryptContext forward;
  ExpandEncryptKey(key, keyWords, &forward);
  const int rounds = keyWords + 6;
  for (int round = 0; round <= rounds; ++round) {
    for (int column = 0; column < 4; ++column) {
      uint32_t w = forward.roundKeys[4 * (rounds - round) + column];
      if (round != 0 && round != rounds) w = InvMixColumn(w);
      context->roundKeys[4 * round + column] = w;
    }
  }
  SetRounds(context, rounds);
  explicit_bzero(&forward, sizeof forward);
  return 0;
}

int KeyWordsForLength(int length) {
  switch (length) {
    case 16:
    case 128:
      return 4;
    case 24:
    case 192:
      return 6;
    case 32:
    case 256:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

int AesEncryptKey128(const uint8_t* key, AesEncryptContext* context) {
  return ExpandEncryptKey(key, 4, context);
}
int AesEncryptKey192(const uint8_t* key, AesEncryptContext* context) {
  return ExpandEncryptKey(key, 6, context);
}
int AesEncryptKey256(const uint8_t* key, AesEncryptContext* context) {
  return ExpandEncryptKey(key, 8, context);
}
int AesEncryptKey(const uint8_t* key, int length, AesEncryptContext* context) {
  const int words = KeyWordsForLength(length);
  return words ? ExpandEncryptKey(key, words, context) : -1;
}

int AesDecryptKey128(const uint8_t* key, AesDecryptContext* context) {
  return ExpandDecryptKey(key, 4, context);
}
int AesDecryptKey192(const uint8_t* key, AesDecryptContext* context) {
  return ExpandDecryptKey(key, 6, context);
}
int AesDecryptKey256(const uint8_t* key, AesDecryptContext* context) {
  return ExpandDecryptKey(key, 8, context);
}
int AesDecryptKey(const uint8_t* key, int length, AesDecryptContext* context) {
  const int words = KeyWordsForLength(length);
  return words ? ExpandDecryptKey(key, words, context) : -1;
}

int AesEncryptBlock(const uint8_t in[16], uint8_t out[16], const AesEncryptContext* context) {
  if (!ValidRounds(context->rounds)) return -1;
  const int rounds = context->rounds / 16;
  const uint32_t* rk = context->roundKeys;
  uint32_t s0 = LoadWord(in) ^ rk[0];
  uint32_t s1 = LoadWord(in + 4) ^ rk[1];
  uint32_t s2 = LoadWord(in + 8) ^ rk[2];
  uint32_t s3 = LoadWord(in + 12) ^ rk[3];
  auto column = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
    return kEncryptTable[a >> 24] ^ std::rotr(kEncryptTable[(b >> 16) & 0xFF], 8) ^
           std::rotr(kEncryptTable[(c >> 8) & 0xFF], 16) ^ std::rotr(kEncryptTable[d & 0xFF], 24) ^
           k;
  };
  for (int round = 1; round < rounds; ++round) {
    rk += 4;
    uint32_t t0 = column(s0, s1, s2, s3, rk[0]);
    uint32_t t1 = column(s1, s2, s3, s0, rk[1]);
    uint32_t t2 = column(s2, s3, s0, s1, rk[2]);
    uint32_t t3 = column(s3, s0, s1, s2, rk[3]);
    s0 = t0, s1 = t1, s2 = t2, s3 = t3;
  }
  rk += 4;
  auto last = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
    return AesTables::Word(kSbox[a >> 24], kSbox[(b >> 16) & 0xFF], kSbox[(c >> 8) & 0xFF],
                           kSbox[d & 0xFF]) ^
           k;
  };
  StoreWord(last(s0, s1, s2, s3, rk[0]), out);
  StoreWord(last(s1, s2, s3, s0, rk[1]), out + 4);
  StoreWord(last(s2, s3, s0, s1, rk[2]), out + 8);
  StoreWord(last(s3, s0, s1, s2, rk[3]), out + 12);
  return 0;
}

int AesDecryptBlock(const uint8_t in[16], uint8_t out[16], const AesDecryptContext* context) {
  if (!ValidRounds(context->rounds)) return -1;
  const int rounds = context->rounds / 16;
  const uint32_t* rk = context->roundKeys;
  uint32_t s0 = LoadWord(in) ^ rk[0];
  uint32_t s1 = LoadWord(in + 4) ^ rk[1];
  uint32_t s2 = LoadWord(in + 8) ^ rk[2];
  uint32_t s3 = LoadWord(in + 12) ^ rk[3];
  auto column = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
    return kDecryptTable[a >> 24] ^ std::rotr(kDecryptTable[(b >> 16) & 0xFF], 8) ^
           std::rotr(kDecryptTable[(c >> 8) & 0xFF], 16) ^ std::rotr(kDecryptTable[d & 0xFF], 24) ^
           k;
  };
  for (int round = 1; round < rounds; ++round) {
    rk += 4;
    uint32_t t0 = column(s0, s3, s2, s1, rk[0]);
    uint32_t t1 = column(s1, s0, s3, s2, rk[1]);
    uint32_t t2 = column(s2, s1, s0, s3, rk[2]);
    uint32_t t3 = column(s3, s2, s1, s0, rk[3]);
    s0 = t0, s1 = t1, s2 = t2, s3 = t3;
  }
  rk += 4;
  auto last = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
    return AesTables::Word(kInverseSbox[a >> 24], kInverseSbox[(b >> 16) & 0xFF],
                           kInverseSbox[(c >> 8) & 0xFF], kInverseSbox[d & 0xFF]) ^
           k;
  };
  StoreWord(last(s0, s3, s2, s1, rk[0]), out);
  StoreWord(last(s1, s0, s3, s2, rk[1]), out + 4);
  StoreWord(last(s2, s1, s0, s3, rk[2]), out + 8);
  StoreWord(last(s3, s2, s1, s0, rk[3]), out + 12);
  return 0;
}

}  // namespace FastAes
