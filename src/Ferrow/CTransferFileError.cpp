#include "Ferrow/CTransferFileError.h"

#include "platform/SystemError.h"

namespace {

// Counts the terminator, so at most 399 characters are kept; tabs are added after the cut and may
// lengthen the result.
constexpr size_t kLineCapacity = 400;

// Copies text into buffer, indenting every continuation line with a tab while there is room;
// always terminated, never past length.
uint32_t CopyIndented(const std::wstring& text, wchar_t* buffer, uint32_t length) {
  uint32_t written = 0;
  for (wchar_t unit : text) {
    // One place is kept for the terminator. The length must be at least 1, which the caller
    // checks, because the terminator is written even for empty text.
    if (written + 1 >= length) break;
    buffer[written++] = unit;
    if (unit == L'\n' && written + 1 < length) buffer[written++] = L'\t';
  }
  buffer[written] = 0;
  return written;
}

}  // namespace

CTransferFileError::CTransferFileError(const wchar_t* sourceFile, int32_t line, int32_t code,
                                       uint32_t systemError, const wchar_t* fileName)
    : CTransferError(sourceFile, line, code), m_systemError(systemError) {
  if (fileName) m_fileName = fileName;
}

// The unnamed second argument has no influence on the text.
uint32_t CTransferFileError::GetDescriptionLine(uint32_t line, uint32_t, wchar_t* buffer,
                                                uint32_t length) const {
  return GetDescriptionLine(line, buffer, length);
}

uint32_t CTransferFileError::GetDescriptionLine(uint32_t line, wchar_t* buffer, uint32_t length) const {
  if (!buffer || length == 0) return 0;
  std::wstring text;
  if (line == 0) {
    if (m_systemError != 0) text = platform::SystemErrorMessage(m_systemError);
    if (text.empty()) {
      // The base class writes straight into the buffer, so its text is neither cut to 399
      // characters nor indented here. If it answers 0, the empty text is copied below and the
      // buffer still ends up terminated.
      uint32_t own = CVexaError::GetDescriptionLine(0, 0, buffer, length);
      if (own != 0) return own;
    }
  } else if (line == 1 && m_fileName) {
    text = *m_fileName;
  }
  if (text.size() > kLineCapacity - 1) text.resize(kLineCapacity - 1);
  return CopyIndented(text, buffer, length);
}
