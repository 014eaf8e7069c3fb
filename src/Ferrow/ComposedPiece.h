#pragma once
#include <cstdint>

#include "portable/PFile.h"

// One entry of a composed file: the file and the composed offset of the file's first byte.
// Keeping the offset with the file means that a range split by a later insert, or the same file
// added twice, still reads each byte from its own offset of the file, and that only truly
// continuous pieces of one file merge.
struct ComposedPiece {
  PFile* file = nullptr;
  int64_t origin = 0;
  bool operator==(const ComposedPiece&) const = default;
};
