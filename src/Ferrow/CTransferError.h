/*
 * Extends CVexaError with one integer and overrides its source name and icon, so that these errors
 * show as TRANSFER warnings.
 */
#pragma once
#include "vexaerr/CVexaError.h"

// An error of the transfer-item framework.
class CTransferError : public CVexaError {
 public:
  CTransferError(const wchar_t* sourceFile, int32_t line, int32_t code);
  CTransferError(const wchar_t* sourceFile, int32_t line, int32_t code, int32_t value);

  const wchar_t* GetSource() const override { return L"TRANSFER"; }
  VexaErrorID GetErrorIcon() const override { return kVexaIconWarning; }
  int32_t GetValue() const { return m_value; }

 private:
  // The shorter constructor stores -1, so an explicit -1 cannot be told apart from no value.
  int32_t m_value;
};
