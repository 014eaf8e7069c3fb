#pragma once
#include <string>

// printf-style formatting with the wide rules into a standard wide string. A result beyond
// 0x40000 characters is replaced by kFormatWideStringTooLong.
std::wstring FormatWideString(const wchar_t* format, ...);

inline constexpr const wchar_t* kFormatWideStringTooLong =
    L" === insuff. memory to format-string === ";
