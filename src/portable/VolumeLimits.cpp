#include "portable/VolumeLimits.h"

#include "platform/FileSystemCalls.h"

bool GetVolumeMaxFileSize(const wchar_t* path, uint64_t* out) {
  if (!out) return false;
  *out = 0x7FFFFFFF;
  uint64_t largest = 0;
  if (!path || !platform::GetVolumeMaxFileSize(*path ? path : L".", &largest)) return false;
  *out = largest;
  return true;
}

void GetMaxFileSize(const wchar_t* path, uint64_t* out) {
  if (!out) return;
  uint64_t largest = 0;
  *out = GetVolumeMaxFileSize(path, &largest) ? largest : 0xFFFFFFFF;
}
