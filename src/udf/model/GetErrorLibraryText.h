#pragma once
#include <string>

namespace udf {

// The error library's text with the given number for a source word: the translated text when
// there is one, else the untranslated one; empty when the library has neither.
std::wstring GetErrorLibraryText(const wchar_t* source, int number);

}  // namespace udf
