#include "udf/CCloneFileSystemNameBuffer.h"

namespace udf {

CCloneFileSystemNameBuffer::CCloneFileSystemNameBuffer(const CFileSystemNameBuffer* source) {
  if (!source) return;
  m_encoding = source->GetEncoding();
  const unsigned char* data = source->GetData();
  if (!data) return;
  m_length = source->GetLength();
  m_storage.assign(data, data + m_length);
  m_storage.resize(m_length + kTerminatorBytes, 0);
}

const unsigned char* CCloneFileSystemNameBuffer::GetData() const {
  return m_length == 0 ? nullptr : m_storage.data();
}

uint32_t CCloneFileSystemNameBuffer::GetLength() const { return m_length; }

uint32_t CCloneFileSystemNameBuffer::GetEncoding() const { return m_encoding; }

}  // namespace udf
