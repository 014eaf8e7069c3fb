#pragma once
#include <optional>
#include <string>

#include "portable/CDynArray.h"
#include "vexaerr/CVexaError.h"

// An error entry that carries a multi-line free text instead of a code: the reports travel
// this way. While hidden, its lines show only in the detailed description.
class CTextError : public CVexaError {
 public:
  CTextError(const wchar_t* text, const wchar_t* sourceFile, int32_t line, uint32_t hide,
             const wchar_t* threadName, uint32_t fatal, uint32_t iconResourceId);
  ~CTextError() override = default;

  const wchar_t* GetSource() const override { return L"Text"; }
  uint32_t GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer,
                              uint32_t length) const override;
  bool Fatal() const override { return m_fatal != 0; }
  VexaErrorID GetErrorIcon() const override { return m_icon; }
  const wchar_t* GetThreadName() const override;
  uint32_t GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const override;
  uint32_t GetDescriptionLineCount() const override { return static_cast<uint32_t>(m_lines.GetSize()); }

 private:
  CDynArray<std::wstring> m_lines;
  uint32_t m_hide;
  std::optional<std::wstring> m_threadName;
  uint32_t m_fatal;
  VexaErrorID m_icon;
};

// The error library's icon number for an icon resource id.
VexaErrorID MapIconResourceToErrorIcon(uint32_t iconResourceId);
