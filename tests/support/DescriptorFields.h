#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "udf/descriptors/CUDF_DescriptorTag.h"
#include "udf/descriptors/ReferenceDescriptorChecksums.h"

// Expected descriptor bytes written from the standards' field tables: each field is the bytes
// that belong at its offset, and every byte that no field names must be zero. The helpers build
// those bytes on their own, never from the records the code under test uses.

using Bytes = std::vector<unsigned char>;

struct Field {
  std::string name;
  size_t offset;
  Bytes bytes;
};

inline Bytes Le(uint64_t value, size_t width) {
  Bytes bytes(width);
  for (size_t i = 0; i < width; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  return bytes;
}

inline Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// ECMA-167 1/7.4: flags, the identifier zero-padded to 23 bytes, the 8-byte suffix.
inline Bytes EntityId(uint8_t flags, const std::string& identifier, const Bytes& suffix = {}) {
  Bytes bytes(32, 0);
  bytes[0] = flags;
  std::copy(identifier.begin(), identifier.end(), bytes.begin() + 1);
  std::copy(suffix.begin(), suffix.end(), bytes.begin() + 24);
  return bytes;
}

// ECMA-167 1/7.2.1 with OSTA UDF 2.1.2: CS0, "OSTA Compressed Unicode", zeros to 64 bytes.
inline Bytes Cs0() {
  Bytes bytes(64, 0);
  const std::string text = "OSTA Compressed Unicode";
  std::copy(text.begin(), text.end(), bytes.begin() + 1);
  return bytes;
}

// ECMA-167 1/7.2.12 in a field of n bytes.
inline Bytes DString8(size_t n, const std::string& characters) {
  Bytes field(n, 0);
  field[0] = 8;
  std::copy(characters.begin(), characters.end(), field.begin() + 1);
  field[n - 1] = static_cast<unsigned char>(1 + characters.size());
  return field;
}

inline Bytes DString16(size_t n, const std::u16string& units) {
  Bytes field(n, 0);
  field[0] = 16;
  for (size_t i = 0; i < units.size(); ++i) {
    field[1 + 2 * i] = static_cast<unsigned char>(units[i] >> 8);
    field[2 + 2 * i] = static_cast<unsigned char>(units[i]);
  }
  field[n - 1] = static_cast<unsigned char>(1 + 2 * units.size());
  return field;
}

// The host's form of a name: big-endian UTF-16 units.
inline Bytes BigEndianUnits(const std::u16string& units) {
  Bytes bytes;
  for (char16_t unit : units) {
    bytes.push_back(static_cast<unsigned char>(unit >> 8));
    bytes.push_back(static_cast<unsigned char>(unit));
  }
  return bytes;
}

// Every field at its offset, and zeros in the bytes from begin to end that no field covers.
inline void ExpectFields(const unsigned char* record, size_t begin, size_t end,
                         const std::vector<Field>& fields) {
  std::vector<bool> covered(end, false);
  for (const Field& field : fields) {
    ASSERT_LE(field.offset + field.bytes.size(), end) << field.name;
    EXPECT_EQ(Bytes(record + field.offset, record + field.offset + field.bytes.size()), field.bytes)
        << field.name << " at " << field.offset;
    for (size_t i = 0; i < field.bytes.size(); ++i) covered[field.offset + i] = true;
  }
  for (size_t i = begin; i < end; ++i) {
    if (!covered[i]) {
      EXPECT_EQ(record[i], 0) << "unlisted byte " << i;
    }
  }
}

struct ExpectedTag {
  uint16_t identifier;
  uint16_t version;
  uint16_t serialNumber;
  uint32_t location;
  uint16_t crcLength;
};

// ECMA-167 3/7.2, with checksum and CRC worked out again here.
inline void ExpectTag(const unsigned char* descriptor, const ExpectedTag& tag) {
  EXPECT_EQ(Le16(descriptor + 0), tag.identifier) << "tag identifier";
  EXPECT_EQ(Le16(descriptor + 2), tag.version) << "descriptor version";
  EXPECT_EQ(descriptor[4], ReferenceTagChecksum(descriptor)) << "tag checksum";
  EXPECT_EQ(descriptor[5], 0) << "reserved";
  EXPECT_EQ(Le16(descriptor + 6), tag.serialNumber) << "tag serial number";
  EXPECT_EQ(Le16(descriptor + 10), tag.crcLength) << "descriptor CRC length";
  EXPECT_EQ(Le16(descriptor + 8), ReferenceCrc(descriptor + 16, tag.crcLength)) << "descriptor CRC";
  EXPECT_EQ(Le32(descriptor + 12), tag.location) << "tag location";
}

// The descriptor's bytes after Update, as a layout structure writes them.
inline Bytes UpdatedBytes(CUDF_DescriptorTag& descriptor) {
  uint32_t size = 0;
  const std::unique_ptr<unsigned char[]> bytes = descriptor.UpdateAndSerialize(size);
  if (!bytes) return {};
  return Bytes(bytes.get(), bytes.get() + size);
}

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
