#pragma once
#include <array>
#include <cstdint>

// The S-box, its inverse and the round tables of AES, computed at compile time from the
// GF(2^8) arithmetic of FIPS-197 (reduction polynomial x^8 + x^4 + x^3 + x + 1), so that no
// table is typed in by hand.
namespace AesTables {

constexpr uint8_t Double(uint8_t x) {
  return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0x00));
}

constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  while (b) {
    if (b & 1) product ^= a;
    a = Double(a);
    b >>= 1;
  }
  return product;
}

constexpr uint8_t Inverse(uint8_t x) {
  if (x == 0) return 0;
  // x^254 is the multiplicative inverse in GF(2^8).
  uint8_t result = 1;
  uint8_t power = x;
  for (int exponent = 254; exponent; exponent >>= 1) {
    if (exponent & 1) result = Multiply(result, power);
    power = Multiply(power, power);
  }
  return result;
}

constexpr uint8_t RotateLeft8(uint8_t x, int n) {
  return static_cast<uint8_t>((x << n) | (x >> (8 - n)));
}

constexpr std::array<uint8_t, 256> MakeSbox() {
  std::array<uint8_t, 256> box{};
  for (int i = 0; i < 256; ++i) {
    uint8_t b = Inverse(static_cast<uint8_t>(i));
    box[i] = static_cast<uint8_t>(b ^ RotateLeft8(b, 1) ^ RotateLeft8(b, 2) ^ RotateLeft8(b, 3) ^
                                  RotateLeft8(b, 4) ^ 0x63);
  }
  return box;
}

inline constexpr std::array<uint8_t, 256> kSbox = MakeSbox();

constexpr std::array<uint8_t, 256> MakeInverseSbox() {
  std::array<uint8_t, 256> box{};
  for (int i = 0; i < 256; ++i) box[kSbox[i]] = static_cast<uint8_t>(i);
  return box;
}

inline constexpr std::array<uint8_t, 256> kInverseSbox = MakeInverseSbox();

constexpr uint32_t Word(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return (uint32_t{b0} << 24) | (uint32_t{b1} << 16) | (uint32_t{b2} << 8) | b3;
}

// Entry x holds the column (2s, s, s, 3s) for s = S(x), most significant byte first; the other
// three positions of the column are rotations of the same word.
constexpr std::array<uint32_t, 256> MakeEncryptTable() {
  std::array<uint32_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    uint8_t s = kSbox[i];
    table[i] = Word(Multiply(s, 2), s, s, Multiply(s, 3));
  }
  return table;
}

// Entry x holds the column (14s, 9s, 13s, 11s) for s = S^-1(x).
constexpr std::array<uint32_t, 256> MakeDecryptTable() {
  std::array<uint32_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    uint8_t s = kInverseSbox[i];
    table[i] = Word(Multiply(s, 14), Multiply(s, 9), Multiply(s, 13), Multiply(s, 11));
  }
  return table;
}

inline constexpr std::array<uint32_t, 256> kEncryptTable = MakeEncryptTable();
inline constexpr std::array<uint32_t, 256> kDecryptTable = MakeDecryptTable();

// Round constants of the key expansion, rounds 1 to 10.
inline constexpr std::array<uint8_t, 10> kRoundConstants = {0x01, 0x02, 0x04, 0x08, 0x10,
                                                            0x20, 0x40, 0x80, 0x1B, 0x36};

}  // namespace AesTables
