#pragma once
#include <cstdint>

// The largest file the volume of path can hold, climbing from path to the nearest folder that
// exists. out starts at 0x7FFFFFFF; false (out unchanged) when no volume can be asked.
bool GetVolumeMaxFileSize(const wchar_t* path, uint64_t* out);

// The same with 0xFFFFFFFF (the smallest limit of the file systems in use) when the volume
// cannot be asked.
void GetMaxFileSize(const wchar_t* path, uint64_t* out);
