#pragma once
#include "portable/CPortableWinPFile.h"

// A buffered disk file that removes its file when it is destroyed.
class CPortableWinPTmpPFile : public CPortableWinPFile {
 public:
  CPortableWinPTmpPFile(const wchar_t* path, uint32_t openMode);
  ~CPortableWinPTmpPFile() override;
};
