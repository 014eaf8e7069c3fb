#pragma once
#include <cstdint>

namespace platform {

// The kernel's id of the calling thread. Ids are reused once a thread ends, so nothing that
// outlives a thread may be keyed to its id.
uint32_t GetCurrentThreadId();

}  // namespace platform
