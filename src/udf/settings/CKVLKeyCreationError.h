#pragma once
#include "vexaerr/CVexaError.h"

namespace udf {

// The fatal error of a compilation that cannot deliver the Kelvane technology's keys; its text
// is the error library's, under "UDF2" -200.
class CKVLKeyCreationError : public CVexaError {
 public:
  CKVLKeyCreationError();

  const wchar_t* GetSource() const override { return L"UDF2"; }
  bool Fatal() const override { return true; }
  VexaErrorID GetErrorIcon() const override { return kVexaIconWarning; }
  uint32_t GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer,
                              uint32_t length) const override;
  uint32_t GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const override;
};

}  // namespace udf
