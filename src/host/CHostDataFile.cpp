#include "host/CHostDataFile.h"

#include <unistd.h>

#include <cerrno>

#include "platform/SystemError.h"

CHostDataFile::CHostDataFile(const SourceRoot::OpenedFile& file, std::wstring path)
    : m_descriptor(file.descriptor),
      m_openError(file.descriptor < 0 ? platform::SystemErrorFromErrno(file.error) : 0),
      m_lastError(m_openError),
      m_size(file.size),
      m_path(std::move(path)) {}

CHostDataFile::~CHostDataFile() { Close(); }

uint32_t CHostDataFile::Write(const void*, uint32_t, uint32_t* written) {
  if (written) *written = 0;
  return platform::kErrorAccessDenied;
}

uint32_t CHostDataFile::Read(void* buffer, uint32_t length, uint32_t* read) {
  if (!buffer || !read) return kFileErrorUnsupported;
  *read = 0;
  if (m_descriptor < 0) return Unopened();
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (*read < length) {
    const ssize_t got = ::read(m_descriptor, bytes + *read, length - *read);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return Failed();
    }
    *read += static_cast<uint32_t>(got);
  }
  return 0;
}

uint32_t CHostDataFile::GetPosition(uint64_t* position) {
  if (!position) return kFileErrorUnsupported;
  if (m_descriptor < 0) return Unopened();
  const off_t offset = lseek(m_descriptor, 0, SEEK_CUR);
  if (offset < 0) return Failed();
  *position = static_cast<uint64_t>(offset);
  return 0;
}

uint32_t CHostDataFile::Seek(uint32_t origin, int64_t offset) {
  if (origin == kSeekNone) return 0;
  if (origin > kSeekCurrent) return kFileErrorUnsupported;
  if (m_descriptor < 0) return Unopened();
  const int whence = origin == kSeekBegin ? SEEK_SET : origin == kSeekEnd ? SEEK_END : SEEK_CUR;
  if (lseek(m_descriptor, offset, whence) < 0) return Failed();
  return 0;
}

uint32_t CHostDataFile::Close() {
  if (m_descriptor < 0) return 0;
  const int closed = close(m_descriptor);
  m_descriptor = -1;
  // Reads after a close answer as for a file that was never opened, not with a stale code.
  m_openError = platform::kErrorInvalidHandle;
  return closed == 0 ? 0 : Failed();
}

uint32_t CHostDataFile::GetSize(uint64_t* size) {
  if (!size) return kFileErrorUnsupported;
  if (m_descriptor < 0) return Unopened();
  *size = m_size;
  return 0;
}

uint32_t CHostDataFile::Failed() {
  m_lastError = platform::SystemErrorFromErrno(errno);
  return m_lastError;
}

uint32_t CHostDataFile::Unopened() const {
  return m_openError != 0 ? m_openError : platform::kErrorInvalidHandle;
}
