#pragma once
#include "portable/CPortableUnBufWinPFile.h"

// An unbuffered disk file that removes its file when it is destroyed.
class CTmpUnBufWinPFile : public CPortableUnBufWinPFile {
 public:
  CTmpUnBufWinPFile(const wchar_t* path, uint32_t openMode);
  ~CTmpUnBufWinPFile() override;
};
