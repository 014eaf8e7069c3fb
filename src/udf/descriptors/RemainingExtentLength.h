#pragma once
#include <cstdint>

namespace udf {

// The bytes still free in one allocation extent holding length bytes: its 30-bit length field
// holds less than 2^30.
constexpr int64_t RemainingExtentLength(int64_t length) { return 0x40000000 - length; }

}  // namespace udf
