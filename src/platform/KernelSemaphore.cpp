#include "platform/KernelSemaphore.h"

#include <chrono>

#include "platform/SystemError.h"

namespace platform {

KernelSemaphore::KernelSemaphore(int32_t initialCount, int32_t maximumCount)
    : m_count(initialCount), m_maximum(maximumCount) {}

WaitResult KernelSemaphore::Wait(uint32_t timeoutMs) {
  std::unique_lock lock(m_mutex);
  auto available = [this] { return m_count > 0; };
  if (timeoutMs == kInfinite) {
    m_available.wait(lock, available);
  } else if (!m_available.wait_for(lock, std::chrono::milliseconds(timeoutMs), available)) {
    return WaitResult::TimedOut;
  }
  --m_count;
  return WaitResult::Signalled;
}

bool KernelSemaphore::Release(int32_t count, int32_t* previousCount) {
  std::lock_guard lock(m_mutex);
  if (count <= 0) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  if (count > m_maximum - m_count) {
    SetLastError(kErrorTooManyPosts);
    return false;
  }
  if (previousCount) *previousCount = m_count;
  m_count += count;
  if (count == 1) {
    m_available.notify_one();
  } else {
    m_available.notify_all();
  }
  return true;
}

}  // namespace platform
