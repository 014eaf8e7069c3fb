/*
 * Records where, when and on which thread an error arose, and finds its text by source and code
 * only when a description is requested. The shorter description overloads all end in the
 * five-parameter one, which knows a single line, number 0.
 */
#include "vexaerr/CVexaError.h"

#include <atomic>
#include <ctime>
#include <cwchar>

#include "vexaerr/ErrorTexts.h"
#include "vexaerr/WorkerThread.h"

namespace {
// Shared by all threads. Relaxed order is enough because only the uniqueness of each number
// matters, not its order relative to other memory.
std::atomic<uint64_t> g_nextSerial{1};
}

CVexaError::CVexaError(const wchar_t* sourceFile, int32_t line, int32_t code)
    : m_code(code),
      m_serial(g_nextSerial.fetch_add(1, std::memory_order_relaxed)),
      m_file(sourceFile ? sourceFile : L""),
      m_line(line),
      m_time(static_cast<int64_t>(std::time(nullptr))),
      m_threadName(CurrentWorkerThreadName()) {}

uint32_t CVexaError::GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer,
                                        uint32_t length) const {
  return GetDescriptionLine(line, detail, buffer, length, m_translate);
}

uint32_t CVexaError::GetDescriptionLine(uint32_t line, uint32_t, wchar_t* buffer, uint32_t length,
                                        bool) const {
  if (!buffer || length == 0) return 0;
  // Emptied before the checks below, so an unknown line or code leaves a valid empty string along
  // with the 0.
  buffer[0] = 0;
  if (line != 0) return 0;
  const wchar_t* text = FindErrorText(GetSource(), m_code);
  if (!text) return 0;
  return CopyTextCut(text, buffer, length);
}

uint32_t CVexaError::GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const {
  return GetDescriptionLine(line, 0, buffer, length);
}

const wchar_t* CVexaError::GetThreadName() const { return m_threadName.c_str(); }

int CVexaError::GetText(const wchar_t* source, const wchar_t* key, wchar_t* buffer,
                        uint32_t sizeBytes, bool translated) {
  // Size is in bytes, so anything too small for one character is refused; every refusal leaves the
  // buffer untouched.
  if (translated || !source || !key || !buffer || sizeBytes < sizeof(wchar_t)) return 0;
  wchar_t* end = nullptr;
  long number = std::wcstol(key, &end, 10);
  // The whole key must be a decimal number: "12" passes, while "12a" and an empty key are refused.
  if (end == key || *end != 0) return 0;
  const wchar_t* text = FindErrorText(source, static_cast<int32_t>(number));
  if (!text) return 0;
  CopyTextCut(text, buffer, sizeBytes / sizeof(wchar_t));
  return 1;
}
