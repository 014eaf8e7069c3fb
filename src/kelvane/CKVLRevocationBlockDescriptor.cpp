#include "kelvane/CKVLRevocationBlockDescriptor.h"

#include <cstring>

#include "kelvane/KVLBigEndian.h"

namespace udf {

std::vector<uint8_t> CKVLRevocationBlockDescriptor::Encode() const {
  std::vector<uint8_t> bytes(Size());
  PutBigEndian32(bytes.data(), m_length);
  if (m_length != 0) std::memcpy(bytes.data() + 4, m_block, m_length);
  return bytes;
}

}  // namespace udf
