#pragma once
#include <cstdint>

namespace udf {

// True when [offset, offset + length) lies inside a source of size bytes.
inline bool IsRangeInside(int64_t offset, int64_t length, int64_t size) {
  return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

}  // namespace udf
