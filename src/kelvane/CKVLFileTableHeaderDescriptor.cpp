#include "kelvane/CKVLFileTableHeaderDescriptor.h"

#include <cstring>

#include "kelvane/CKVLFileTableEntryDescriptor.h"
#include "kelvane/KVLBigEndian.h"

namespace udf {

namespace {
constexpr uint16_t kVersion = 0x0100;
}

uint8_t KVLProtectionFlags(uint8_t accessMode, bool passwordFlag, bool digestFlag) {
  return static_cast<uint8_t>((accessMode & 0x03) | (passwordFlag ? 0x04 : 0) |
                              (digestFlag ? 0x08 : 0));
}

CKVLFileTableHeaderDescriptor::Bytes CKVLFileTableHeaderDescriptor::Encode() const {
  Bytes bytes{};
  PutBigEndian32(&bytes[0], kSize);
  std::memcpy(&bytes[4], "KFIT", 4);
  PutBigEndian16(&bytes[8], kVersion);
  std::memcpy(&bytes[10], m_fields.checkValue1.data(), 16);
  std::memcpy(&bytes[26], m_fields.checkValue2.data(), 16);
  bytes[42] = KVLProtectionFlags(m_fields.accessModes, m_fields.anyPasswordFlag,
                                 m_fields.anyDigestFlag);
  PutBigEndian32(&bytes[44], CKVLFileTableEntryDescriptor::kSize);
  PutBigEndian64(&bytes[48], m_fields.entryCount);
  return bytes;
}

}  // namespace udf
