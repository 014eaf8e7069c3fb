#pragma once
#include <cstddef>

namespace KVLDRMServices {

// Fills the buffer from the kernel's random source (getrandom, without blocking once the
// kernel pool is initialised). False when the kernel refuses: callers then stop rather than
// go on with bytes that are not random.
bool FillFromKernel(void* buffer, size_t count);

}  // namespace KVLDRMServices
