#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/KernelObject.h"

namespace platform {

// A counting semaphore with a checked maximum: a release that would pass the maximum is
// refused and leaves the count unchanged, which std::counting_semaphore leaves undefined.
// A wait spins briefly before it sleeps: the transfer hand-over passes one count per host
// window, and waking a sleeping thread costs more than most windows take to fill.
class KernelSemaphore final : public KernelObject {
 public:
  KernelSemaphore(int32_t initialCount, int32_t maximumCount);

  WaitResult Wait(uint32_t timeoutMs) override;
  // Adds count; false (last error kErrorTooManyPosts or kErrorInvalidParameter) when refused.
  bool Release(int32_t count, int32_t* previousCount = nullptr);

 private:
  bool TryTake();
  bool SpinTake();

  std::mutex m_mutex;
  std::condition_variable m_available;
  std::atomic<int32_t> m_count;
  const int32_t m_maximum;
  int32_t m_sleepers = 0;
};

}  // namespace platform
