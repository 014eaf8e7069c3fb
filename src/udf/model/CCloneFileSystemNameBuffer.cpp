#include "udf/model/CCloneFileSystemNameBuffer.h"

#include <algorithm>

namespace udf {

CCloneFileSystemNameBuffer::CCloneFileSystemNameBuffer(const CFileSystemNameBuffer* source) {
  if (!source) return;
  m_encoding = source->GetEncoding();
  const unsigned char* data = source->GetData();
  if (!data) return;
  m_length = source->GetLength();
  m_storage = std::make_unique<unsigned char[]>(size_t{m_length} + kTerminatorBytes);
  std::copy(data, data + m_length, m_storage.get());
}

const unsigned char* CCloneFileSystemNameBuffer::GetData() const {
  return m_length == 0 ? nullptr : m_storage.get();
}

uint32_t CCloneFileSystemNameBuffer::GetLength() const { return m_length; }

uint32_t CCloneFileSystemNameBuffer::GetEncoding() const { return m_encoding; }

}  // namespace udf
