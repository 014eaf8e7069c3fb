#include "host/CopyAllAt.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "host/WriteAllAt.h"

namespace {

constexpr size_t kBufferBytes = 1u << 18;
// The kernel copies between two files in batches of this many bytes; where the two offsets do
// not lie alike within such a batch, each batch lands across the target's pages and the copy
// takes a fifth to a third longer than a write from a mapping of the source (measured on ext4).
constexpr uint64_t kKernelCopyBatch = 64 * 1024;

// What copy_file_range answers for a pair of files it cannot copy between (other file systems,
// a file system without it, a target opened for appending), as against a failure of either file.
bool RefusedByTheKernel(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF;
}

std::optional<uint64_t> FileSize(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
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

// One copy, from the source's cached pages straight into the target's, as the kernel's own copy
// makes it but without its batches. Only the kernel touches the mapping: a source cut short under
// it fails the write with EFAULT instead of the process with SIGBUS.
// The file's last page reads as zeros past its end, so the size is checked on both sides of the
// copy: bytes that were not there are never taken for the file's.
bool CopyThroughMapping(int source, uint64_t sourceOffset, int target, uint64_t targetOffset, size_t length) {
  const std::optional<uint64_t> sizeBefore = FileSize(source);
  if (!sizeBefore) return false;
  if (*sizeBefore < sourceOffset + length) {
    const size_t there = *sizeBefore > sourceOffset ? static_cast<size_t>(*sizeBefore - sourceOffset) : 0;
    if (there > 0 && !CopyThroughBuffer(source, sourceOffset, target, targetOffset, there)) return false;
    errno = ENODATA;
    return false;
  }
  const auto page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  const uint64_t start = sourceOffset / page * page;
  const size_t lead = static_cast<size_t>(sourceOffset - start);
  void* mapped = mmap(nullptr, lead + length, PROT_READ, MAP_SHARED | MAP_POPULATE, source, static_cast<off_t>(start));
  if (mapped == MAP_FAILED) return CopyThroughBuffer(source, sourceOffset, target, targetOffset, length);
  const bool written = WriteAllAt(target, static_cast<const unsigned char*>(mapped) + lead, length, targetOffset);
  const int error = errno;
  munmap(mapped, lead + length);
  if (!written) {
    errno = error == EFAULT ? ENODATA : error;
    return false;
  }
  const std::optional<uint64_t> sizeAfter = FileSize(source);
  if (!sizeAfter) return false;
  if (*sizeAfter < sourceOffset + length) {
    errno = ENODATA;
    return false;
  }
  return true;
}

}  // namespace

bool CopyAllAt(int source, uint64_t sourceOffset, int target, uint64_t targetOffset, size_t length) {
  if ((sourceOffset - targetOffset) % kKernelCopyBatch != 0) {
    return CopyThroughMapping(source, sourceOffset, target, targetOffset, length);
  }
  auto from = static_cast<off_t>(sourceOffset);
  auto to = static_cast<off_t>(targetOffset);
  bool copiedAny = false;
  while (length > 0) {
    const ssize_t copied = copy_file_range(source, &from, target, &to, length, 0);
    if (copied < 0 && errno == EINTR) continue;
    // A refusal comes with the first call; later ones fail only for the files' own reasons.
    if (copied < 0 && !copiedAny && RefusedByTheKernel(errno)) {
      return CopyThroughBuffer(source, static_cast<uint64_t>(from), target, static_cast<uint64_t>(to), length);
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
