/*
 * Imitates a file of zeros without any storage. Read clears the caller's buffer and Write drops
 * its data, both answering the full length, while Seek, GetPosition, GetSize and Truncate work on
 * two plain numbers.
 */
#include "Ferrow/NullPFile.h"

#include <cstring>
#include <new>

// Answers null when memory runs out; the copy has its own size and position.
PFile* NullPFile::Clone() { return new (std::nothrow) NullPFile(*this); }

uint32_t NullPFile::Write(const void* buffer, uint32_t length, uint32_t* written) {
  if (!written || (!buffer && length)) return kFileErrorUnsupported;
  *written = length;
  return 0;
}

uint32_t NullPFile::Read(void* buffer, uint32_t length, uint32_t* read) {
  if (!read || (!buffer && length)) return kFileErrorUnsupported;
  // A null buffer is allowed with length 0 and must not reach memset.
  if (length) std::memset(buffer, 0, length);
  *read = length;
  return 0;
}

uint32_t NullPFile::GetLastError() { return 0; }

uint32_t NullPFile::GetPosition(uint64_t* position) {
  if (!position) return kFileErrorUnsupported;
  *position = m_position;
  return 0;
}

uint32_t NullPFile::Seek(uint32_t origin, int64_t offset) {
  switch (origin) {
    case kSeekNone: return 0;
    case kSeekBegin: m_position = static_cast<uint64_t>(offset); return 0;
    case kSeekEnd: m_position = m_size - static_cast<uint64_t>(offset); return 0;
    case kSeekCurrent: m_position += static_cast<uint64_t>(offset); return 0;
    default: return kFileErrorUnsupported;
  }
}

uint32_t NullPFile::Close() { return 0; }

const wchar_t* NullPFile::GetPath() { return L"NULLFILE"; }

uint32_t NullPFile::GetSize(uint64_t* size) {
  if (!size) return kFileErrorUnsupported;
  *size = m_size;
  return 0;
}

uint32_t NullPFile::Truncate() {
  // This can also enlarge the file: position 4096 with size 512 makes the size 4096.
  m_size = m_position;
  return 0;
}

uint32_t NullPFile::Delete() { return 0; }
