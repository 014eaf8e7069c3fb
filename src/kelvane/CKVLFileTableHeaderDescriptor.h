#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace udf {

// What the file table's header records about all protected files together.
struct KVLFileTableHeaderFields {
  // Zeros when the password they check is not in use.
  std::array<uint8_t, 16> checkValue1{};
  std::array<uint8_t, 16> checkValue2{};
  uint8_t accessModes = 0;  // OR of the files' 2-bit access modes
  bool anyPasswordFlag = false;
  bool anyDigestFlag = false;
  uint64_t entryCount = 0;
};

class CKVLFileTableHeaderDescriptor {
 public:
  static constexpr size_t kSize = 56;
  using Bytes = std::array<uint8_t, kSize>;

  explicit CKVLFileTableHeaderDescriptor(const KVLFileTableHeaderFields& fields)
      : m_fields(fields) {}
  Bytes Encode() const;

 private:
  KVLFileTableHeaderFields m_fields;
};

// The flags byte shared by the header and its entries.
uint8_t KVLProtectionFlags(uint8_t accessMode, bool passwordFlag, bool digestFlag);

}  // namespace udf
