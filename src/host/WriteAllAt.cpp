/*
 * Repeats pwrite, moving pointer, offset and remaining length on by what each call took; the
 * descriptor's own file position is not used.
 */
#include "host/WriteAllAt.h"

#include <unistd.h>

#include <cerrno>

bool WriteAllAt(int descriptor, const void* data, size_t length, uint64_t offset) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (length > 0) {
    const ssize_t written = pwrite(descriptor, bytes, length, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    length -= static_cast<size_t>(written);
    offset += static_cast<uint64_t>(written);
  }
  return true;
}
