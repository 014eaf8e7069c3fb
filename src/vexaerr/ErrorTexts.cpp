#include "vexaerr/ErrorTexts.h"

#include <cwchar>

namespace {

struct ErrorText {
  const wchar_t* source;
  int32_t code;
  const wchar_t* text;
};

// Components add the messages of their codes here, so that every code a user can meet reads
// as a sentence.
constexpr ErrorText kTexts[] = {
    {L"TRANSFER", -65, L"A file could not be read while its data was transferred."},
    {L"TRANSFER", -13, L"A file could not be opened for the transfer."},
    {L"TRANSFER", -14, L"The transfer could not be prepared."},
    {L"TRANSFER", 3, L"A file could not be positioned for the transfer."},
    {L"TRANSFER", 4, L"A file could not be read for the transfer."},
};

}  // namespace

const wchar_t* FindErrorText(const wchar_t* source, int32_t code) {
  if (!source) return nullptr;
  for (const ErrorText& entry : kTexts) {
    if (entry.code == code && std::wcscmp(entry.source, source) == 0) return entry.text;
  }
  return nullptr;
}

uint32_t CopyTextCut(const wchar_t* text, wchar_t* buffer, uint32_t length) {
  if (!buffer || length == 0) return 0;
  uint32_t copied = 0;
  if (text) {
    while (copied + 1 < length && text[copied] != 0) {
      buffer[copied] = text[copied];
      ++copied;
    }
  }
  buffer[copied] = 0;
  return copied;
}
