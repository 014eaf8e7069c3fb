#include "kelvane/CKVLFileTableEntryDescriptor.h"

#include <cstring>

#include "kelvane/CKVLFileTableHeaderDescriptor.h"
#include "kelvane/KVLBigEndian.h"

namespace udf {

CKVLFileTableEntryDescriptor::Bytes CKVLFileTableEntryDescriptor::Encode() const {
  Bytes bytes{};
  PutBigEndian64(&bytes[0], m_fields.block);
  // The last, partial block is recorded too: it is encrypted whole.
  const uint64_t blocks =
      m_blockSize == 0 ? 0 : (m_fields.byteSize + m_blockSize - 1) / m_blockSize;
  PutBigEndian64(&bytes[8], blocks);
  bytes[16] = KVLProtectionFlags(m_fields.accessMode, m_fields.passwordFlag, m_fields.digestFlag);
  if (m_fields.digestFlag) std::memcpy(&bytes[18], m_fields.digest.data(), 16);
  return bytes;
}

}  // namespace udf
