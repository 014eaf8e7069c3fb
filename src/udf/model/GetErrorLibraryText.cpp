/*
 * Looks up an error text by its number written as a decimal string, trying the translated table
 * first and the untranslated one only if that fails.
 */
#include "udf/model/GetErrorLibraryText.h"

#include "vexaerr/CVexaError.h"

namespace udf {

namespace {
constexpr size_t kTextCharacters = 1024;
}

std::wstring GetErrorLibraryText(const wchar_t* source, int number) {
  const std::wstring key = std::to_wstring(number);
  wchar_t buffer[kTextCharacters] = {};
  for (bool translated : {true, false}) {
    if (CVexaError::GetText(source, key.c_str(), buffer, sizeof buffer, translated)) return buffer;
  }
  return std::wstring();
}

}  // namespace udf
