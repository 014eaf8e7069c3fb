#include "host/CopyAllAt.h"

#include <unistd.h>

#include <cerrno>
#include <memory>

#include "host/SplicePipe.h"
#include "host/WriteAllAt.h"

namespace {

constexpr size_t kBufferBytes = 1u << 18;
// The kernel copies between two files in batches of this many bytes; where the two offsets do
// not lie alike within such a batch, each batch lands across the target's pages and the copy
// takes a fifth to a third longer than one through a pipe of the process's own (measured on ext4).
constexpr uint64_t kKernelCopyBatch = 64 * 1024;

// What copy_file_range answers for a pair of files it cannot copy between (other file systems,
// a file system without it, a target opened for appending), as against a failure of either file.
bool RefusedByTheKernel(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF;
}

bool CopyThroughBuffer(int source, uint64_t sourceOffset, int target, uint64_t targetOffset, size_t length) {
  const size_t bufferBytes = length < kBufferBytes ? length : kBufferBytes;
  auto buffer = std::make_unique_for_overwrite<unsigned char[]>(bufferBytes);
  while (length > 0) {
    const size_t wanted = length < bufferBytes ? length : bufferBytes;
    const ssize_t got = pread(source, buffer.get(), wanted, static_cast<off_t>(sourceOffset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) {
      errno = ENODATA;
      return false;
    }
    if (!WriteAllAt(target, buffer.get(), static_cast<size_t>(got), targetOffset)) return false;
    sourceOffset += static_cast<uint64_t>(got);
    targetOffset += static_cast<uint64_t>(got);
    length -= static_cast<size_t>(got);
  }
  return true;
}

// One pipe for each thread that copies, kept from copy to copy: the writer thread copies every
// large file through it in windows of a few MiB.
bool CopyThroughPipe(int source, uint64_t sourceOffset, int target, uint64_t targetOffset, size_t length) {
  thread_local SplicePipe pipe;
  const SplicePipe::Outcome outcome = pipe.IsOpen() ? pipe.Copy(source, sourceOffset, target, targetOffset, length)
                                                    : SplicePipe::Outcome::kRefused;
  switch (outcome) {
    case SplicePipe::Outcome::kCopied:
      return true;
    case SplicePipe::Outcome::kFailed:
      return false;
    case SplicePipe::Outcome::kRefused:
      break;
  }
  return CopyThroughBuffer(source, sourceOffset, target, targetOffset, length);
}

}  // namespace

bool CopyAllAt(int source, uint64_t sourceOffset, int target, uint64_t targetOffset, size_t length) {
  if ((sourceOffset - targetOffset) % kKernelCopyBatch != 0) {
    return CopyThroughPipe(source, sourceOffset, target, targetOffset, length);
  }
  auto from = static_cast<off_t>(sourceOffset);
  auto to = static_cast<off_t>(targetOffset);
  bool copiedAny = false;
  while (length > 0) {
    const ssize_t copied = copy_file_range(source, &from, target, &to, length, 0);
    if (copied < 0 && errno == EINTR) continue;
    // A refusal comes with the first call; later ones fail only for the files' own reasons.
    if (copied < 0 && !copiedAny && RefusedByTheKernel(errno)) {
      return CopyThroughPipe(source, static_cast<uint64_t>(from), target, static_cast<uint64_t>(to), length);
    }
    if (copied < 0) return false;
    if (copied == 0) {
      errno = ENODATA;
      return false;
    }
    copiedAny = true;
    length -= static_cast<size_t>(copied);
  }
  return true;
}
