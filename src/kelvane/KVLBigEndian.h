#pragma once
#include <cstddef>
#include <cstdint>

namespace udf {

// The technology's structures store every multi-byte field most significant byte first, unlike
// the little-endian UDF descriptors around them.
inline void PutBigEndian(uint8_t* out, uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) out[width - 1 - i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void PutBigEndian16(uint8_t* out, uint16_t value) { PutBigEndian(out, value, 2); }
inline void PutBigEndian32(uint8_t* out, uint32_t value) { PutBigEndian(out, value, 4); }
inline void PutBigEndian64(uint8_t* out, uint64_t value) { PutBigEndian(out, value, 8); }

}  // namespace udf
