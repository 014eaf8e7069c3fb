#pragma once
#include <cstdint>

namespace udf {

// The smallest medium class of the mask's family (CD, DVD or BD) that holds more than size
// bytes, in bytes; -1 when none does. limit receives the family's largest class, or -1 when the
// mask names no family. Classes too large for 64 bits count as the largest value.
int64_t GetMediaCapacityLimit(uint32_t mediaMask, int64_t size, int64_t blockSize, int64_t* limit);

}  // namespace udf
