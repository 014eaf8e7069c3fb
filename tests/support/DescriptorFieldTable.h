#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "udf/CUDF_DescriptorTag.h"
#include "udf/ReferenceDescriptorChecksums.h"

// A field of a standard's table: where it lies in a descriptor, how wide it is (1, 2, 4 or 8
// bytes, little-endian) and the value the test expects there.
struct DescriptorField {
  const char* name;
  size_t offset;
  size_t width;
  uint64_t value;
};

inline uint64_t ReadLe64(const unsigned char* bytes) {
  return Le32(bytes) | uint64_t{Le32(bytes + 4)} << 32;
}

inline uint64_t FieldValue(std::span<const unsigned char> bytes, const DescriptorField& field) {
  switch (field.width) {
    case 8:
      return ReadLe64(&bytes[field.offset]);
    case 4:
      return Le32(&bytes[field.offset]);
    case 2:
      return Le16(&bytes[field.offset]);
    default:
      return bytes[field.offset];
  }
}

inline void ExpectFields(std::span<const unsigned char> bytes,
                         std::span<const DescriptorField> fields) {
  for (const DescriptorField& field : fields) {
    ASSERT_LE(field.offset + field.width, bytes.size()) << field.name;
    EXPECT_EQ(FieldValue(bytes, field), field.value) << field.name << " at " << field.offset;
  }
}

// The tag at the start of bytes: its CRC over crcLength bytes behind it and its checksum, both
// recomputed from the standard's definitions.
inline void ExpectTagChecksums(std::span<const unsigned char> bytes, size_t crcLength) {
  ASSERT_GE(bytes.size(), 16 + crcLength);
  EXPECT_EQ(Le16(&bytes[10]), crcLength) << "CRC length";
  EXPECT_EQ(Le16(&bytes[8]), ReferenceCrc(&bytes[16], crcLength)) << "CRC";
  EXPECT_EQ(bytes[4], ReferenceTagChecksum(bytes.data())) << "checksum";
}

inline std::string_view TextAt(std::span<const unsigned char> bytes, size_t offset, size_t length) {
  return {reinterpret_cast<const char*>(&bytes[offset]), length};
}

inline std::vector<unsigned char> UpdatedBytesOf(CUDF_DescriptorTag& descriptor) {
  uint32_t size = 0;
  const std::unique_ptr<unsigned char[]> bytes = descriptor.UpdateAndSerialize(size);
  return std::vector<unsigned char>(bytes.get(), bytes.get() + size);
}
