#include "kelvane/services/KernelRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace KVLDRMServices {

bool FillFromKernel(void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    ssize_t got = getrandom(out, count, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace KVLDRMServices
