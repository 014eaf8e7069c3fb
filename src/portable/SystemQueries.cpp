#include "portable/SystemQueries.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

uint64_t GetTotalPhysicalMemory() {
  struct sysinfo info;
  return sysinfo(&info) == 0 ? static_cast<uint64_t>(info.totalram) * info.mem_unit : 0;
}

uint64_t GetAvailablePhysicalMemory() {
  struct sysinfo info;
  if (sysinfo(&info) != 0) return 0;
  // Page cache can be given back, as the free memory the system reports counts it.
  return (static_cast<uint64_t>(info.freeram) + info.bufferram) * info.mem_unit;
}

double GetMemoryLoad() {
  uint64_t total = GetTotalPhysicalMemory();
  if (total == 0) return 0;
  uint64_t available = GetAvailablePhysicalMemory();
  return 100.0 * static_cast<double>(total - std::min(available, total)) / static_cast<double>(total);
}

void SleepMilliseconds(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint32_t GetOsVersion(uint32_t* major, uint32_t* minor) {
  struct utsname name;
  unsigned found[2] = {0, 0};
  if (uname(&name) == 0) std::sscanf(name.release, "%u.%u", &found[0], &found[1]);
  if (major) *major = found[0] & 0xFF;
  if (minor) *minor = found[1] & 0xFF;
  return found[1] & 0xFF;
}
