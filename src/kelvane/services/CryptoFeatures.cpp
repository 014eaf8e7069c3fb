// The process-wide choice between the table path and the processor path. The values are atomic
// so that two threads probing at once (both get the same answer) are not a data race.
#include <cpuid.h>

#include <atomic>

#include "kelvane/services/FastAes.h"

namespace FastAes {
namespace {

std::atomic<uint32_t> g_probed{0};
std::atomic<uint32_t> g_available{0};
std::atomic<uint32_t> g_switch{0};

}  // namespace

int HasAesInstructions() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return 0;
  return (ecx & bit_AES) ? 1 : 0;
}

int QueryCryptoFeatures(uint32_t* flags) {
  if (!flags) return 0;
  if (!g_probed.load(std::memory_order_acquire)) {
    g_available.store(static_cast<uint32_t>(HasAesInstructions()), std::memory_order_relaxed);
    g_probed.store(1, std::memory_order_release);
  }
  *flags = g_available.load(std::memory_order_relaxed) & 1;
  return 1;
}

int SetCryptoFeatures(uint32_t flags) {
  if (!g_probed.load(std::memory_order_acquire)) return 0;
  const uint32_t on = flags & 1;
  if (on && !g_available.load(std::memory_order_relaxed)) return 0;
  g_switch.store(on, std::memory_order_relaxed);
  return 1;
}

int GetCryptoFeatures(uint32_t* flags) {
  if (!flags) return 0;
  *flags = g_switch.load(std::memory_order_relaxed);
  return 1;
}

}  // namespace FastAes
