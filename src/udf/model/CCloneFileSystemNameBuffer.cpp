/*
 * Copies a name into one pool block and can extend it by a suffix. The block's size is not stored
 * but derived from m_length, so m_storage and m_length must change together. Blocks are
 * zero-filled when taken, which supplies the two terminating bytes.
 */
#include "udf/model/CCloneFileSystemNameBuffer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "portable/SmallBlockPool.h"

namespace udf {

CCloneFileSystemNameBuffer::CCloneFileSystemNameBuffer(const CFileSystemNameBuffer* source) {
  if (!source) return;
  m_encoding = source->GetEncoding();
  const unsigned char* data = source->GetData();
  if (!data) return;
  const uint32_t length = source->GetLength();
  m_storage = TakeStorage(size_t{length} + kTerminatorBytes);
  m_length = length;
  std::copy(data, data + m_length, m_storage);
}

CCloneFileSystemNameBuffer::~CCloneFileSystemNameBuffer() { ReleaseStorage(); }

unsigned char* CCloneFileSystemNameBuffer::TakeStorage(size_t bytes) {
  auto* storage = static_cast<unsigned char*>(SmallBlockPool::AllocateBytes(bytes));
  std::fill_n(storage, bytes, 0);
  return storage;
}

void CCloneFileSystemNameBuffer::ReleaseStorage() noexcept {
  if (m_storage) SmallBlockPool::ReleaseBytes(m_storage, GetStorageBytes());
  m_storage = nullptr;
}

bool CCloneFileSystemNameBuffer::AppendSuffix(const char* suffix, bool matchCase) {
  constexpr uint32_t kEightBit = 0;
  constexpr uint32_t kSixteenBitBigEndian = 1;
  const bool wide = m_encoding == kSixteenBitBigEndian;
  if (!suffix || (m_encoding != kEightBit && !wide)) return false;
  // Also turns away a copy without storage, whose length is 0; a 16-bit name needs both bytes of
  // its last character.
  if (m_length < (wide ? 2u : 1u)) return false;
  const unsigned char last = m_storage[m_length - 1];
  // A 16-bit character counts only with a zero high byte: U+0141 ends in 0x41, the code of 'A',
  // but is no ASCII capital.
  const bool lastIsUpper = (!wide || m_storage[m_length - 2] == 0) && last >= 'A' && last <= 'Z';
  const bool upper = matchCase && lastIsUpper;
  const size_t count = std::strlen(suffix);
  // Four suffix characters on an 8-byte 16-bit name give 8 + 4 * 2 = 16 bytes, in a block of 18.
  const size_t length = m_length + count * (wide ? 2 : 1);
  unsigned char* grown = TakeStorage(length + kTerminatorBytes);
  std::copy(m_storage, m_storage + m_length, grown);
  unsigned char* out = grown + m_length;
  for (size_t index = 0; index < count; ++index) {
    const auto character = static_cast<unsigned char>(suffix[index]);
    if (wide) *out++ = 0;
    *out++ = static_cast<unsigned char>(upper ? std::toupper(character) : std::tolower(character));
  }
  // The old block goes back before m_length changes, because its size is computed from the old
  // length.
  ReleaseStorage();
  m_storage = grown;
  m_length = static_cast<uint32_t>(length);
  return true;
}

const unsigned char* CCloneFileSystemNameBuffer::GetData() const {
  // A source with a data pointer but length 0 leaves a two-byte block here, which is still
  // reported as null.
  return m_length == 0 ? nullptr : m_storage;
}

uint32_t CCloneFileSystemNameBuffer::GetLength() const { return m_length; }

uint32_t CCloneFileSystemNameBuffer::GetEncoding() const { return m_encoding; }

}  // namespace udf
