#pragma once
#include <cstdint>

class CFileSystemNameBuffer;

// What ICompilation::GetVolumeId answers: the volume identifier, lent by the compilation, and a
// session start that the host imposes (negative: none).
struct VolumeIdRecord {
  CFileSystemNameBuffer* name = nullptr;
  int32_t startSector = -1;
};
