#pragma once
#include <string>
#include <vector>

#include "udfgen/IVexaError.h"

// A self-contained copy of an error: every answer of the original, its description lines in
// both the short and the detailed form. Error lists keep these, so that an entry outlives the
// object that was raised and the thread that raised it.
class CErrorClone final : public IVexaError {
 public:
  CErrorClone() = default;
  explicit CErrorClone(const IVexaError& original);

  uint64_t GetSerial() const override { return m_serial; }
  const wchar_t* GetSource() const override { return m_source.c_str(); }
  const wchar_t* GetExtraText() const override { return m_extraText.c_str(); }
  int32_t GetExtraCode() const override { return m_extraCode; }
  uint32_t GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer,
                              uint32_t length) const override;
  uint32_t GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer, uint32_t length,
                              bool translated) const override;
  bool Fatal() const override { return m_fatal; }
  void SetFatal(bool fatal) override { m_fatal = fatal; }
  VexaErrorID GetErrorIcon() const override { return m_icon; }
  int64_t GetTime() const override { return m_time; }
  int32_t GetError() const override { return m_code; }
  const wchar_t* GetErrorFile() const override { return m_file.c_str(); }
  int32_t GetLine() const override { return m_line; }
  void EnableMessageTranslation(bool enable) override { m_translate = enable; }
  bool IsMessageTranslationEnabled() const override { return m_translate; }
  const wchar_t* GetThreadName() const override { return m_threadName.c_str(); }
  bool GetRolledBack() const override { return m_rolledBack; }
  uint32_t GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const override;
  void SetRolledBack(bool rolledBack) override { m_rolledBack = rolledBack; }
  uint32_t GetDescriptionLineCount() const override;

 private:
  uint64_t m_serial = 0;
  std::wstring m_source;
  std::wstring m_extraText;
  int32_t m_extraCode = 0;
  bool m_fatal = false;
  VexaErrorID m_icon = kVexaIconNone;
  int64_t m_time = 0;
  int32_t m_code = 0;
  std::wstring m_file;
  int32_t m_line = 0;
  bool m_translate = true;
  std::wstring m_threadName;
  bool m_rolledBack = false;
  std::vector<std::wstring> m_shortLines;
  std::vector<std::wstring> m_detailedLines;
};
