#include "kelvane/CKVLAnchorDescriptor.h"

#include <cstring>

#include "kelvane/KVLBigEndian.h"

namespace udf {

CKVLAnchorDescriptor::Bytes CKVLAnchorDescriptor::Encode() const {
  Bytes bytes{};
  PutBigEndian32(&bytes[0], kSize);
  std::memcpy(&bytes[4], "KTAS", 4);
  const uint64_t addresses[] = {m_locations.securityInformation,       m_locations.fileTable,
                                m_locations.revocationBlock,           m_locations.securityInformationMirror,
                                m_locations.fileTableMirror,           m_locations.revocationBlockMirror};
  for (size_t i = 0; i < 6; ++i) PutBigEndian64(&bytes[8 + 8 * i], addresses[i]);
  return bytes;
}

}  // namespace udf
