#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kelvane/CKVLRedundancyRecordDescriptor.h"

namespace udf {

// The security information: the public key's id, the signature over the image's bytes up to and
// including this descriptor's head, and one record per reliability entry. The head is encoded
// apart because the signature covers it and is computed only after it was sent.
class CKVLSecurityInformationDescriptor {
 public:
  static constexpr size_t kHeadSize = 32;
  static constexpr size_t kSignatureSize = 256;
  static constexpr size_t kKeyIdSize = 16;
  using Head = std::array<uint8_t, kHeadSize>;
  using Signature = std::array<uint8_t, kSignatureSize>;
  using KeyId = std::array<uint8_t, kKeyIdSize>;

  // Without entries one zero record keeps the descriptor at its smallest size.
  static uint64_t SizeFor(uint64_t entryCount);

  CKVLSecurityInformationDescriptor(const KeyId& keyId,
                                    std::vector<KVLRedundancyRecordFields> records)
      : m_keyId(keyId), m_records(std::move(records)) {}

  uint64_t Size() const { return SizeFor(m_records.size()); }
  Head EncodeHead() const;
  // The records, or the zero record without entries.
  std::vector<CKVLRedundancyRecordDescriptor::Bytes> EncodeRecords() const;

 private:
  KeyId m_keyId;
  std::vector<KVLRedundancyRecordFields> m_records;
};

}  // namespace udf
