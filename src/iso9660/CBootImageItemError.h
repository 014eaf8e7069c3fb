#pragma once
#include <cstdint>

#include "vexaerr/CVexaError.h"

// A warning: the hard-disk boot image's first partition holds no file system the builder knows,
// so its boot sector keeps its own geometry.
class CBootImageItemError : public CVexaError {
 public:
  CBootImageItemError(const wchar_t* sourceFile, int32_t line) : CVexaError(sourceFile, line, -10) {
    SetFatal(false);
  }
  const wchar_t* GetSource() const override { return L"ISO9660GEN"; }
  VexaErrorID GetErrorIcon() const override { return kVexaIconWarning; }
};
