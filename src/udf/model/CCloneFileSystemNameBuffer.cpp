#include "udf/model/CCloneFileSystemNameBuffer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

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

bool CCloneFileSystemNameBuffer::AppendSuffix(const char* suffix, bool matchCase) {
  constexpr uint32_t kEightBit = 0;
  constexpr uint32_t kSixteenBitBigEndian = 1;
  const bool wide = m_encoding == kSixteenBitBigEndian;
  if (!suffix || (m_encoding != kEightBit && !wide)) return false;
  if (m_length < (wide ? 2u : 1u)) return false;
  const unsigned char last = m_storage[m_length - 1];
  const bool lastIsUpper = (!wide || m_storage[m_length - 2] == 0) && last >= 'A' && last <= 'Z';
  const bool upper = matchCase && lastIsUpper;
  const size_t count = std::strlen(suffix);
  const size_t length = m_length + count * (wide ? 2 : 1);
  auto grown = std::make_unique<unsigned char[]>(length + kTerminatorBytes);
  std::copy(m_storage.get(), m_storage.get() + m_length, grown.get());
  unsigned char* out = grown.get() + m_length;
  for (size_t index = 0; index < count; ++index) {
    const auto character = static_cast<unsigned char>(suffix[index]);
    if (wide) *out++ = 0;
    *out++ = static_cast<unsigned char>(upper ? std::toupper(character) : std::tolower(character));
  }
  m_storage = std::move(grown);
  m_length = static_cast<uint32_t>(length);
  return true;
}

const unsigned char* CCloneFileSystemNameBuffer::GetData() const {
  return m_length == 0 ? nullptr : m_storage.get();
}

uint32_t CCloneFileSystemNameBuffer::GetLength() const { return m_length; }

uint32_t CCloneFileSystemNameBuffer::GetEncoding() const { return m_encoding; }

}  // namespace udf
