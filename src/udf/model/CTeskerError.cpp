#include "udf/model/CTeskerError.h"

#include <iterator>

#include "vexaerr/ErrorTexts.h"

namespace {

constexpr TeskerErrorEntry kEntries[] = {
    {0, false, 6, L""},
    {-1, true, 6, L"Out of memory"},
    {-2, true, 6, L"Internal error"},
    {-3, true, 6, L"Error creating ISO9660 file system"},
    {-4, true, 6, L"Not enough capacity for the file system"},
};

}  // namespace

CTeskerError::CTeskerError(const wchar_t* sourceFile, int32_t line, int32_t code)
    : CVexaError(sourceFile, line, code) {}

bool CTeskerError::Fatal() const { return FindTeskerErrorEntry(m_code).fatal; }

VexaErrorID CTeskerError::GetErrorIcon() const {
  return static_cast<VexaErrorID>(FindTeskerErrorEntry(m_code).icon);
}

uint32_t CTeskerError::GetDescriptionLine(uint32_t line, uint32_t, wchar_t* buffer, uint32_t length) const {
  return GetDescriptionLine(line, buffer, length);
}

uint32_t CTeskerError::GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const {
  if (!buffer || length == 0) return 0;
  buffer[0] = 0;
  if (line != 0) return 0;
  if (uint32_t own = CVexaError::GetDescriptionLine(0, 0, buffer, length)) return own;
  return CopyTextCut(FindTeskerErrorEntry(m_code).text, buffer, length);
}

const TeskerErrorEntry& FindTeskerErrorEntry(int32_t code) {
  for (size_t row = std::size(kEntries) - 1; row >= 1; --row) {
    if (kEntries[row].code == code) return kEntries[row];
  }
  return kEntries[0];
}
