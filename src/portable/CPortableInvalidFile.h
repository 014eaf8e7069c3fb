#pragma once
#include "portable/CPortableFile.h"

// The file that stands in where there is none: a portable file over the empty path, so that
// every use fails in the disk layer like any other unusable path.
class CPortableInvalidFile : public CPortableFile {
 public:
  CPortableInvalidFile();
  ~CPortableInvalidFile() override;
};
