#include "kelvane/CKVLRedundancyRecordDescriptor.h"

#include "kelvane/KVLBigEndian.h"

namespace udf {

CKVLRedundancyRecordDescriptor::Bytes CKVLRedundancyRecordDescriptor::Encode() const {
  Bytes bytes{};
  PutBigEndian32(&bytes[0], static_cast<uint32_t>(m_fields.rowLength));
  bytes[4] = m_fields.copyMode ? 0x80 : 0x00;
  bytes[5] = kGeneratorKind;
  PutBigEndian32(&bytes[8], static_cast<uint32_t>(m_fields.rowCount));
  // A map without rows is not written, so there is nothing to point at.
  if (m_fields.rowCount != 0) {
    PutBigEndian64(&bytes[12], m_fields.mapBlock);
    PutBigEndian64(&bytes[20], m_fields.mapMirrorBlock);
  }
  return bytes;
}

}  // namespace udf
