#pragma once
// A waitable object that a handle refers to; waiting on it follows the semantics of the
// platform's single-object wait.
#include <cstdint>

namespace platform {

constexpr uint32_t kInfinite = 0xFFFFFFFF;

enum class WaitResult { Signalled, TimedOut, Failed };

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Waits up to timeoutMs milliseconds (kInfinite: without limit).
  virtual WaitResult Wait(uint32_t timeoutMs) = 0;
};

}  // namespace platform
