#pragma once
#include <string>

#include "udfgen/IVexaError.h"

// The base of every error the system raises. Built on the stack with the raising source file,
// line and code, added to the thread's list with ERRAdd (which keeps a copy), then destroyed.
class CVexaError : public IVexaError {
 public:
  ~CVexaError() override = default;

  uint64_t GetSerial() const override { return m_serial; }
  const wchar_t* GetSource() const override = 0;
  const wchar_t* GetExtraText() const override { return L"undefined"; }
  int32_t GetExtraCode() const override { return 0; }
  // Line 0 is the library's text for the source word and code; 0 when it has none.
  uint32_t GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer,
                              uint32_t length) const override;
  uint32_t GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer, uint32_t length,
                              bool translated) const override;
  bool Fatal() const override { return m_fatal; }
  void SetFatal(bool fatal) override { m_fatal = fatal; }
  VexaErrorID GetErrorIcon() const override { return kVexaIconError; }
  int64_t GetTime() const override { return m_time; }
  int32_t GetError() const override { return m_code; }
  const wchar_t* GetErrorFile() const override { return m_file.c_str(); }
  int32_t GetLine() const override { return m_line; }
  void EnableMessageTranslation(bool enable) override { m_translate = enable; }
  bool IsMessageTranslationEnabled() const override { return m_translate; }
  const wchar_t* GetThreadName() const override;
  bool GetRolledBack() const override { return m_rolledBack; }
  uint32_t GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const override;
  void SetRolledBack(bool rolledBack) override { m_rolledBack = rolledBack; }
  uint32_t GetDescriptionLineCount() const override { return 2; }

  // Looks up the library's text for (source word, key) into buffer (sizeBytes bytes);
  // nonzero when found. Untranslated texts are the only ones this library holds.
  static int GetText(const wchar_t* source, const wchar_t* key, wchar_t* buffer,
                     uint32_t sizeBytes, bool translated);

 protected:
  CVexaError(const wchar_t* sourceFile, int32_t line, int32_t code);
  CVexaError(const CVexaError&) = default;

  int32_t m_code;

 private:
  uint64_t m_serial;
  std::wstring m_file;
  int32_t m_line;
  int64_t m_time;
  std::wstring m_threadName;
  bool m_fatal = true;
  bool m_translate = true;
  bool m_rolledBack = false;
};
