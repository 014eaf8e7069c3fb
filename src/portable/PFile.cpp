#include "portable/PFile.h"

VolumeInfoRecord PFile::GetVolumeInfo() { return VolumeInfoRecord(); }
