#pragma once
#include "vexaerr/CVexaError.h"

// An error of the UDF generator's own, with a fixed table of codes and texts.
class CTeskerError : public CVexaError {
 public:
  CTeskerError(const wchar_t* sourceFile, int32_t line, int32_t code);

  const wchar_t* GetSource() const override { return L"TESKER"; }
  bool Fatal() const override;
  VexaErrorID GetErrorIcon() const override;
  uint32_t GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer,
                              uint32_t length) const override;
  uint32_t GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const override;
};

struct TeskerErrorEntry {
  int32_t code;
  bool fatal;
  uint32_t icon;
  const wchar_t* text;
};

// The table row of a code; a code the table does not know answers row 0 (not fatal, no text).
const TeskerErrorEntry& FindTeskerErrorEntry(int32_t code);
