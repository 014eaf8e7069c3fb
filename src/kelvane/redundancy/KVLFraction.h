#pragma once
#include <cstdint>

namespace udf {

struct KVLFraction {
  int64_t numerator = 0;
  int64_t denominator = 1;
  bool operator==(const KVLFraction&) const = default;
};

uint64_t Gcd64(uint64_t a, uint64_t b);
// The sum in lowest terms.
KVLFraction AddFractions(KVLFraction a, KVLFraction b);

}  // namespace udf
