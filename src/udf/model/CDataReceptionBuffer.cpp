/*
 * Appends received chunks in order of arrival; an empty chunk succeeds even when its pointer is
 * null.
 */
#include "udf/model/CDataReceptionBuffer.h"

namespace udf {

bool CDataReceptionBuffer::Receive(const void* data, int64_t length) {
  if (length <= 0) return true;
  if (!data) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  m_buffer.insert(m_buffer.end(), bytes, bytes + length);
  return true;
}

}  // namespace udf
