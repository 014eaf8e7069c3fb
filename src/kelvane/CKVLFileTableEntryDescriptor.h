#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace udf {

// One protected file's extent as the file table lists it.
struct KVLFileTableEntryFields {
  uint64_t block = 0;
  uint64_t byteSize = 0;
  uint8_t accessMode = 0;
  bool passwordFlag = false;
  bool digestFlag = false;
  // Zeros unless the digest was asked for and computed.
  std::array<uint8_t, 16> digest{};
};

class CKVLFileTableEntryDescriptor {
 public:
  static constexpr size_t kSize = 34;
  using Bytes = std::array<uint8_t, kSize>;

  CKVLFileTableEntryDescriptor(const KVLFileTableEntryFields& fields, uint64_t blockSize)
      : m_fields(fields), m_blockSize(blockSize) {}
  Bytes Encode() const;

 private:
  KVLFileTableEntryFields m_fields;
  uint64_t m_blockSize;
};

}  // namespace udf
