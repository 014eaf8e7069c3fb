#include "kelvane/redundancy/KVLFraction.h"

namespace udf {

uint64_t Gcd64(uint64_t a, uint64_t b) {
  while (b != 0) {
    const uint64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

KVLFraction AddFractions(KVLFraction a, KVLFraction b) {
  const int64_t numerator = a.numerator * b.denominator + a.denominator * b.numerator;
  const int64_t denominator = a.denominator * b.denominator;
  const auto magnitude = [](int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); };
  const uint64_t g = Gcd64(magnitude(numerator), magnitude(denominator));
  // Both zero only when a denominator was zero; nothing to reduce then.
  if (g == 0) return {numerator, denominator};
  return {numerator / static_cast<int64_t>(g), denominator / static_cast<int64_t>(g)};
}

}  // namespace udf
