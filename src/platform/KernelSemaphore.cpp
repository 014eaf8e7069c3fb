#include "platform/KernelSemaphore.h"

#include <chrono>

#include "platform/SystemError.h"

namespace platform {
namespace {
constexpr auto kSpinTime = std::chrono::microseconds(50);
}

KernelSemaphore::KernelSemaphore(int32_t initialCount, int32_t maximumCount)
    : m_count(initialCount), m_maximum(maximumCount) {}

bool KernelSemaphore::TryTake() {
  int32_t count = m_count.load(std::memory_order_acquire);
  while (count > 0) {
    if (m_count.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) return true;
  }
  return false;
}

bool KernelSemaphore::SpinTake() {
  const auto until = std::chrono::steady_clock::now() + kSpinTime;
  do {
    for (int round = 0; round < 64; ++round) {
      if (TryTake()) return true;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

WaitResult KernelSemaphore::Wait(uint32_t timeoutMs) {
  if (TryTake()) return WaitResult::Signalled;
  if (timeoutMs == 0) return WaitResult::TimedOut;
  if (SpinTake()) return WaitResult::Signalled;
  std::unique_lock lock(m_mutex);
  ++m_sleepers;
  auto taken = [this] { return TryTake(); };
  bool signalled = true;
  if (timeoutMs == kInfinite) {
    m_available.wait(lock, taken);
  } else {
    signalled = m_available.wait_for(lock, std::chrono::milliseconds(timeoutMs), taken);
  }
  --m_sleepers;
  return signalled ? WaitResult::Signalled : WaitResult::TimedOut;
}

bool KernelSemaphore::Release(int32_t count, int32_t* previousCount) {
  std::lock_guard lock(m_mutex);
  if (count <= 0) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  // Only releases add, and they hold the lock, so the count cannot rise between this check
  // and the addition (takers only lower it).
  int32_t current = m_count.load(std::memory_order_acquire);
  if (count > m_maximum - current) {
    SetLastError(kErrorTooManyPosts);
    return false;
  }
  int32_t previous = m_count.fetch_add(count, std::memory_order_acq_rel);
  if (previousCount) *previousCount = previous;
  if (m_sleepers > 0) {
    if (count == 1) {
      m_available.notify_one();
    } else {
      m_available.notify_all();
    }
  }
  return true;
}

}  // namespace platform
