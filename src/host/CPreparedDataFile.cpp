/*
 * Serves reads, position and size queries from a byte vector through one offset that Read and Seek
 * share. Bad arguments and a closed file are answered with a returned code alone, while a refused
 * Seek target goes through Failed and also becomes the last error. After Close the content is gone
 * and the data operations report an invalid handle.
 */
#include "host/CPreparedDataFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/SystemError.h"

CPreparedDataFile::CPreparedDataFile(std::vector<unsigned char> content, std::wstring path)
    : m_content(std::move(content)), m_path(std::move(path)) {}

uint32_t CPreparedDataFile::Write(const void*, uint32_t, uint32_t* written) {
  if (written) *written = 0;
  return platform::kErrorAccessDenied;
}

uint32_t CPreparedDataFile::Read(void* buffer, uint32_t length, uint32_t* read) {
  if (!buffer || !read) return kFileErrorUnsupported;
  *read = 0;
  if (m_closed) return platform::kErrorInvalidHandle;
  // A Seek may have left the offset beyond the end. That reads as end of file, 0 bytes and
  // success, and the subtraction below cannot wrap.
  if (m_position >= m_content.size()) return 0;
  const uint64_t left = m_content.size() - m_position;
  *read = static_cast<uint32_t>(std::min<uint64_t>(length, left));
  std::memcpy(buffer, m_content.data() + m_position, *read);
  m_position += *read;
  return 0;
}

uint32_t CPreparedDataFile::GetPosition(uint64_t* position) {
  if (!position) return kFileErrorUnsupported;
  if (m_closed) return platform::kErrorInvalidHandle;
  *position = m_position;
  return 0;
}

uint32_t CPreparedDataFile::Seek(uint32_t origin, int64_t offset) {
  // Comes before the closed check, so this origin succeeds on a closed file too.
  if (origin == kSeekNone) return 0;
  if (origin > kSeekCurrent) return kFileErrorUnsupported;
  if (m_closed) return platform::kErrorInvalidHandle;
  const int64_t base = origin == kSeekBegin ? 0
                       : origin == kSeekEnd ? static_cast<int64_t>(m_content.size())
                                            : static_cast<int64_t>(m_position);
  // With 10 bytes of content, kSeekEnd and -4 give 6, while -11 gives -1, which is refused and
  // leaves m_position unchanged.
  int64_t target = 0;
  // lseek refuses a target before the start, or past what its offset type holds, with EINVAL.
  if (__builtin_add_overflow(base, offset, &target) || target < 0) return Failed(EINVAL);
  m_position = static_cast<uint64_t>(target);
  return 0;
}

uint32_t CPreparedDataFile::Close() {
  if (m_closed) return 0;
  m_closed = true;
  // The content is not needed any more; a large folder should not keep it until the object goes.
  std::vector<unsigned char>().swap(m_content);
  return 0;
}

uint32_t CPreparedDataFile::GetSize(uint64_t* size) {
  if (!size) return kFileErrorUnsupported;
  if (m_closed) return platform::kErrorInvalidHandle;
  *size = m_content.size();
  return 0;
}

uint32_t CPreparedDataFile::Failed(int error) {
  m_lastError = platform::SystemErrorFromErrno(error);
  return m_lastError;
}
