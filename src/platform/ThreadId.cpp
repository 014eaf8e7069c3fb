#include "platform/ThreadId.h"

#include <unistd.h>

namespace platform {

uint32_t GetCurrentThreadId() { return static_cast<uint32_t>(gettid()); }

}  // namespace platform
