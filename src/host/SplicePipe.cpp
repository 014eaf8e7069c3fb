#include "host/SplicePipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// The largest pipe an unprivileged process may ask for by default (/proc/sys/fs/pipe-max-size).
// Measured on ext4 with offsets half a page apart, a pipe of 1 MiB copies a fifth faster than
// the kernel's own copy between files, whose pipe holds 64 KiB.
constexpr int kWantedCapacity = 1 << 20;

// What splice answers for a file it cannot read or write through a pipe (a file system without
// it, a target opened for appending), as against a failure of either file.
bool RefusedByTheKernel(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF;
}

}  // namespace

SplicePipe::SplicePipe() { Open(); }

SplicePipe::~SplicePipe() { Close(); }

void SplicePipe::Open() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  m_read = ends[0];
  m_write = ends[1];
  // A smaller pipe (the system's limit lowered, the user's pipes over their share) only copies
  // in smaller batches.
  fcntl(m_write, F_SETPIPE_SZ, kWantedCapacity);
  const int capacity = fcntl(m_write, F_GETPIPE_SZ);
  m_capacity = capacity > 0 ? static_cast<size_t>(capacity) : 4096;
}

void SplicePipe::Close() {
  if (m_read >= 0) close(m_read);
  if (m_write >= 0) close(m_write);
  m_read = m_write = -1;
}

void SplicePipe::Reopen() {
  const int error = errno;
  Close();
  Open();
  errno = error;
}

SplicePipe::Outcome SplicePipe::Copy(int source, uint64_t sourceOffset, int target, uint64_t targetOffset,
                                     size_t length) {
  auto from = static_cast<int64_t>(sourceOffset);
  auto to = static_cast<int64_t>(targetOffset);
  bool wroteAny = false;
  while (length > 0) {
    const ssize_t filled = splice(source, &from, m_write, nullptr, std::min(length, m_capacity), SPLICE_F_MOVE);
    if (filled < 0 && errno == EINTR) continue;
    if (filled < 0) return !wroteAny && RefusedByTheKernel(errno) ? Outcome::kRefused : Outcome::kFailed;
    if (filled == 0) {
      errno = ENODATA;
      return Outcome::kFailed;
    }
    if (!Drain(target, &to, static_cast<size_t>(filled))) {
      const bool refused = !wroteAny && to == static_cast<int64_t>(targetOffset) && RefusedByTheKernel(errno);
      Reopen();
      return refused ? Outcome::kRefused : Outcome::kFailed;
    }
    wroteAny = true;
    length -= static_cast<size_t>(filled);
  }
  return Outcome::kCopied;
}

bool SplicePipe::Drain(int target, int64_t* targetOffset, size_t length) {
  while (length > 0) {
    const ssize_t written = splice(m_read, nullptr, target, targetOffset, length, SPLICE_F_MOVE);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    length -= static_cast<size_t>(written);
  }
  return true;
}
