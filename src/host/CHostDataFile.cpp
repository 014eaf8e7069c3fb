/*
 * Serves one source file's bytes through a POSIX descriptor, turning errno values into the
 * platform's error codes. Reads either copy the bytes at once or, for large requests, queue a copy
 * that shares the descriptor with this object. Both ways move the same file offset, so reads,
 * seeks and position queries can be mixed. After a close, operations that need the descriptor
 * answer with an error.
 */
#include "host/CHostDataFile.h"

#include <unistd.h>

#include <cerrno>

#include "host/DirectFileCopies.h"
#include "host/SharedSourceFile.h"
#include "platform/SystemError.h"

CHostDataFile::CHostDataFile(const SourceRoot::OpenedFile& file, std::wstring path, const SourceRoot* root)
    : m_descriptor(file.descriptor),
      m_root(root),
      m_openError(file.descriptor < 0 ? platform::SystemErrorFromErrno(file.error) : 0),
      m_lastError(m_openError),
      m_size(file.size),
      m_path(std::move(path)) {
  // Only a file with a root can have its reads deferred, so others skip the shared holder and own
  // the plain descriptor.
  if (m_descriptor >= 0 && m_root) m_shared = std::make_shared<SharedSourceFile>(m_descriptor, m_path);
}

CHostDataFile::~CHostDataFile() { Close(); }

uint32_t CHostDataFile::Write(const void*, uint32_t, uint32_t* written) {
  if (written) *written = 0;
  return platform::kErrorAccessDenied;
}

uint32_t CHostDataFile::Read(void* buffer, uint32_t length, uint32_t* read) {
  if (!buffer || !read) return kFileErrorUnsupported;
  *read = 0;
  if (m_descriptor < 0) return Unopened();
  // The full length is reported although the buffer may not be filled yet; the queued copy does
  // that later.
  if (LeftToTheImage(buffer, length)) {
    *read = length;
    return 0;
  }
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (*read < length) {
    const ssize_t got = ::read(m_descriptor, bytes + *read, length - *read);
    // End of file is not an error: with 1000 bytes left, a request for 4096 returns 0 and sets the
    // count to 1000.
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      // The count keeps the bytes that arrived before the failure.
      return Failed();
    }
    *read += static_cast<uint32_t>(got);
  }
  return 0;
}

// Checks that the range lies inside the file, moves the offset past it, then offers the copy.
// False leaves the work to Read's own loop. At position 900000 of a 1000000-byte file, a request
// for 200000 would end at 1100000 and is refused.
bool CHostDataFile::LeftToTheImage(void* buffer, uint32_t length) {
  DirectFileCopies* copies = m_root ? m_root->DirectCopies() : nullptr;
  if (!copies || !m_shared || length < DirectFileCopies::kSmallestCopy) return false;
  const off_t position = lseek(m_descriptor, 0, SEEK_CUR);
  // Bytes beyond the size at opening may not be there: such a read gives its own answer.
  if (position < 0 || static_cast<uint64_t>(position) + length > m_size) return false;
  // Moving first means that a failed seek leaves nothing queued.
  if (lseek(m_descriptor, position + static_cast<off_t>(length), SEEK_SET) < 0) return false;
  if (copies->Defer(buffer, length, m_shared, static_cast<uint64_t>(position))) return true;
  // The copy was refused, so the offset goes back for the ordinary read to start where it should.
  lseek(m_descriptor, position, SEEK_SET);
  return false;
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
  // Succeeds even without a descriptor, because it moves nothing.
  if (origin == kSeekNone) return 0;
  if (origin > kSeekCurrent) return kFileErrorUnsupported;
  if (m_descriptor < 0) return Unopened();
  const int whence = origin == kSeekBegin ? SEEK_SET : origin == kSeekEnd ? SEEK_END : SEEK_CUR;
  if (lseek(m_descriptor, offset, whence) < 0) return Failed();
  return 0;
}

uint32_t CHostDataFile::Close() {
  // Makes a repeated close harmless, which the destructor relies on after an explicit one.
  if (m_descriptor < 0) return 0;
  // Copies still queued keep the descriptor open; the last of them closes it.
  const bool shared = m_shared && m_shared.use_count() > 1;
  // Three cases: queued copies still hold the file, so nothing is closed here; this is the last
  // holder; or there never was a holder.
  const int closed = shared ? 0 : m_shared ? m_shared->Close() : close(m_descriptor) == 0 ? 0 : errno;
  m_shared.reset();
  m_descriptor = -1;
  // Reads after a close answer as for a file that was never opened, not with a stale code.
  m_openError = platform::kErrorInvalidHandle;
  if (closed == 0) return 0;
  // Failed reads errno, which the steps since the close may have changed.
  errno = closed;
  return Failed();
}

uint32_t CHostDataFile::GetSize(uint64_t* size) {
  if (!size) return kFileErrorUnsupported;
  if (m_descriptor < 0) return Unopened();
  *size = m_size;
  return 0;
}

// Call it straight after the failing system call, before anything else can overwrite errno.
uint32_t CHostDataFile::Failed() {
  m_lastError = platform::SystemErrorFromErrno(errno);
  return m_lastError;
}

uint32_t CHostDataFile::Unopened() const {
  // The fallback keeps a missing descriptor from being answered with 0, which means success.
  return m_openError != 0 ? m_openError : platform::kErrorInvalidHandle;
}
