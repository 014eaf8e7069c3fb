#pragma once
#include <optional>
#include <string>

#include "Ferrow/CTransferError.h"

// A failed read of a host file during a transfer: line 0 is the system's message for the
// failure, line 1 the file's name.
class CTransferFileError : public CTransferError {
 public:
  CTransferFileError(const wchar_t* sourceFile, int32_t line, int32_t code, uint32_t systemError,
                     const wchar_t* fileName);

  uint32_t GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer,
                              uint32_t length) const override;
  uint32_t GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const override;

  uint32_t GetSystemError() const { return m_systemError; }

 private:
  uint32_t m_systemError;
  std::optional<std::wstring> m_fileName;
};
