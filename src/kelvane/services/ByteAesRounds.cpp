// The byte-oriented AES-128: one byte at a time, small rather than fast; bulk data goes through
// FastAes.
#include <cstring>

#include "kelvane/services/AesTables.h"
#include "kelvane/services/ByteAes.h"

namespace ByteAes {
namespace {

uint8_t ByteOf(uint32_t word, int row) {
  return static_cast<uint8_t>(word >> (8 * row));
}

uint32_t WordOf(uint8_t row0, uint8_t row1, uint8_t row2, uint8_t row3) {
  return uint32_t{row0} | (uint32_t{row1} << 8) | (uint32_t{row2} << 16) | (uint32_t{row3} << 24);
}

void MixColumn(uint8_t* state, int c, uint8_t m0, uint8_t m1, uint8_t m2, uint8_t m3) {
  const uint8_t a0 = state[c], a1 = state[4 + c], a2 = state[8 + c], a3 = state[12 + c];
  auto mul = [](uint8_t factor, uint8_t x) { return AesTables::Multiply(x, factor); };
  state[c] = mul(m0, a0) ^ mul(m1, a1) ^ mul(m2, a2) ^ mul(m3, a3);
  state[4 + c] = mul(m3, a0) ^ mul(m0, a1) ^ mul(m1, a2) ^ mul(m2, a3);
  state[8 + c] = mul(m2, a0) ^ mul(m3, a1) ^ mul(m0, a2) ^ mul(m1, a3);
  state[12 + c] = mul(m1, a0) ^ mul(m2, a1) ^ mul(m3, a2) ^ mul(m0, a3);
}

}  // namespace

uint8_t Xtime(uint8_t x) { return AesTables::Double(x); }
uint8_t MulBy3(uint8_t x) { return Xtime(x) ^ x; }
uint8_t MulBy4(uint8_t x) { return Xtime(Xtime(x)); }
uint8_t MulBy8(uint8_t x) { return Xtime(MulBy4(x)); }
uint8_t MulBy9(uint8_t x) { return MulBy8(x) ^ x; }
uint8_t MulBy11(uint8_t x) { return MulBy8(x) ^ Xtime(x) ^ x; }
uint8_t MulBy13(uint8_t x) { return MulBy8(x) ^ MulBy4(x) ^ x; }
uint8_t MulBy14(uint8_t x) { return MulBy8(x) ^ MulBy4(x) ^ Xtime(x); }

void CopyBlock(uint8_t destination[16], const uint8_t source[16]) {
  std::memmove(destination, source, 16);
}

void BlockToState(uint8_t state[16], const uint8_t block[16]) {
  uint8_t copy[16];
  std::memcpy(copy, block, 16);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) state[4 * r + c] = copy[4 * c + r];
}

void StateToBlock(const uint8_t state[16], uint8_t block[16]) {
  uint8_t copy[16];
  std::memcpy(copy, state, 16);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) block[4 * c + r] = copy[4 * r + c];
}

void SubBytes(uint8_t state[16]) {
  for (int i = 0; i < 16; ++i) state[i] = AesTables::kSbox[state[i]];
}

void InvSubBytes(uint8_t state[16]) {
  for (int i = 0; i < 16; ++i) state[i] = AesTables::kInverseSbox[state[i]];
}

void ShiftRows(uint8_t state[16]) {
  for (int r = 1; r < 4; ++r) {
    uint8_t row[4];
    for (int c = 0; c < 4; ++c) row[c] = state[4 * r + (c + r) % 4];
    std::memcpy(state + 4 * r, row, 4);
  }
}

void InvShiftRows(uint8_t state[16]) {
  for (int r = 1; r < 4; ++r) {
    uint8_t row[4];
    for (int c = 0; c < 4; ++c) row[(c + r) % 4] = state[4 * r + c];
    std::memcpy(state + 4 * r, row, 4);
  }
}

void MixColumns(uint8_t state[16]) {
  for (int c = 0; c < 4; ++c) MixColumn(state, c, 2, 3, 1, 1);
}

void InvMixColumns(uint8_t state[16]) {
  for (int c = 0; c < 4; ++c) MixColumn(state, c, 14, 11, 13, 9);
}

void InvMixColumnsWords(uint32_t words[4]) {
  for (int c = 0; c < 4; ++c) {
    const uint8_t a0 = ByteOf(words[c], 0), a1 = ByteOf(words[c], 1), a2 = ByteOf(words[c], 2),
                  a3 = ByteOf(words[c], 3);
    words[c] = WordOf(MulBy14(a0) ^ MulBy11(a1) ^ MulBy13(a2) ^ MulBy9(a3),
                      MulBy9(a0) ^ MulBy14(a1) ^ MulBy11(a2) ^ MulBy13(a3),
                      MulBy13(a0) ^ MulBy9(a1) ^ MulBy14(a2) ^ MulBy11(a3),
                      MulBy11(a0) ^ MulBy13(a1) ^ MulBy9(a2) ^ MulBy14(a3));
  }
}

void AddRoundKey(uint8_t state[16], const uint32_t words[4]) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) state[4 * r + c] ^= ByteOf(words[c], r);
}

uint32_t SubWord(uint32_t word) {
  return WordOf(AesTables::kSbox[ByteOf(word, 0)], AesTables::kSbox[ByteOf(word, 1)],
                AesTables::kSbox[ByteOf(word, 2)], AesTables::kSbox[ByteOf(word, 3)]);
}

uint32_t RotWord(uint32_t word) {
  return WordOf(ByteOf(word, 1), ByteOf(word, 2), ByteOf(word, 3), ByteOf(word, 0));
}

uint32_t XorWord(uint32_t a, uint32_t b) { return a ^ b; }

uint32_t RoundConstant(int round) {
  return round >= 1 && round <= 10 ? AesTables::kRoundConstants[round - 1] : 0;
}

void ExpandKey128(const uint8_t key[16], uint32_t schedule[44]) {
  for (int i = 0; i < 4; ++i) schedule[i] = WordOf(key[4 * i], key[4 * i + 1], key[4 * i + 2], key[4 * i + 3]);
  for (int i = 4; i < 44; ++i) {
    uint32_t t = schedule[i - 1];
    if (i % 4 == 0) t = XorWord(SubWord(RotWord(t)), RoundConstant(i / 4));
    schedule[i] = XorWord(schedule[i - 4], t);
  }
}

void ExpandDecryptKey128(const uint8_t key[16], uint32_t schedule[44]) {
  ExpandKey128(key, schedule);
  for (int round = 1; round <= 9; ++round) InvMixColumnsWords(schedule + 4 * round);
}

void ByteEncryptBlock128(const uint8_t in[16], uint8_t out[16], const uint32_t schedule[44]) {
  uint8_t state[16];
  BlockToState(state, in);
  AddRoundKey(state, schedule);
  for (int round = 1; round <= 9; ++round) {
    SubBytes(state);
    ShiftRows(state);
    MixColumns(state);
    AddRoundKey(state, schedule + 4 * round);
  }
  SubBytes(state);
  ShiftRows(state);
  AddRoundKey(state, schedule + 40);
  StateToBlock(state, out);
}

void ByteDecryptBlock128(const uint8_t in[16], uint8_t out[16], const uint32_t schedule[44]) {
  uint8_t state[16];
  BlockToState(state, in);
  AddRoundKey(state, schedule + 40);
  for (int round = 9; round >= 1; --round) {
    InvShiftRows(state);
    InvSubBytes(state);
    AddRoundKey(state, schedule + 4 * round);
    InvMixColumns(state);
  }
  InvShiftRows(state);
  InvSubBytes(state);
  AddRoundKey(state, schedule);
  StateToBlock(state, out);
}

}  // namespace ByteAes
