#include "udf/settings/CKVLKeyCreationError.h"

#include <string>

#include "udf/model/GetErrorLibraryText.h"
#include "vexaerr/ErrorTexts.h"

namespace udf {

namespace {

constexpr int kKeyCreationTextNumber = -200;

// The library text is a format without arguments: only "%%" means anything in it. Reading it
// that way, instead of handing it to a printf, keeps a stray conversion from reading memory.
std::wstring WithoutFormatEscapes(const std::wstring& format) {
  std::wstring text;
  for (size_t index = 0; index < format.size(); ++index) {
    text.push_back(format[index]);
    if (format[index] == L'%' && index + 1 < format.size() && format[index + 1] == L'%') ++index;
  }
  return text;
}

}  // namespace

CKVLKeyCreationError::CKVLKeyCreationError() : CVexaError(L"KVLError", 13, 0) {}

uint32_t CKVLKeyCreationError::GetDescriptionLine(uint32_t line, uint32_t, wchar_t* buffer,
                                                  uint32_t length) const {
  return GetDescriptionLine(line, buffer, length);
}

uint32_t CKVLKeyCreationError::GetDescriptionLine(uint32_t line, wchar_t* buffer,
                                                  uint32_t length) const {
  if (!buffer || length == 0) return 0;
  buffer[0] = 0;
  if (line != 0) return 0;
  const std::wstring text =
      WithoutFormatEscapes(GetErrorLibraryText(GetSource(), kKeyCreationTextNumber));
  return CopyTextCut(text.c_str(), buffer, length);
}

}  // namespace udf
