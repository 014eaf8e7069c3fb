#pragma once
// An error as the host sees it on an error list: where it was raised, its code and the lines
// of text that describe it.
#include <cstdint>

enum VexaErrorID : uint32_t {
  kVexaIconNone = 0,
  kVexaIconApplication = 1,
  kVexaIconError = 2,
  kVexaIconWarning = 3,
  kVexaIconInformation = 4,
};

class IVexaError {
 public:
  virtual ~IVexaError() = default;
  virtual uint64_t GetSerial() const = 0;
  virtual const wchar_t* GetSource() const = 0;
  virtual const wchar_t* GetExtraText() const = 0;
  virtual int32_t GetExtraCode() const = 0;
  // Writes description line `line` into buffer (length characters, terminated) and answers the
  // characters written; detail 1 asks for the lines that are hidden in the short form.
  virtual uint32_t GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer,
                                      uint32_t length) const = 0;
  virtual uint32_t GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer,
                                      uint32_t length, bool translated) const = 0;
  virtual bool Fatal() const = 0;
  virtual void SetFatal(bool fatal) = 0;
  virtual VexaErrorID GetErrorIcon() const = 0;
  // Seconds since 1970-01-01 UTC when the error was raised.
  virtual int64_t GetTime() const = 0;
  virtual int32_t GetError() const = 0;
  virtual const wchar_t* GetErrorFile() const = 0;
  virtual int32_t GetLine() const = 0;
  virtual void EnableMessageTranslation(bool enable) = 0;
  virtual bool IsMessageTranslationEnabled() const = 0;
  virtual const wchar_t* GetThreadName() const = 0;
  virtual bool GetRolledBack() const = 0;
  virtual uint32_t GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const = 0;
  virtual void SetRolledBack(bool rolledBack) = 0;
  // How many description lines a reader should ask for.
  virtual uint32_t GetDescriptionLineCount() const = 0;
};
