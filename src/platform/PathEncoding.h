#pragma once
// File names travel as wide text (UTF-32 here) and reach the kernel as UTF-8 bytes. The shared
// code-page converter replaces what it cannot convert, which for a name would quietly open,
// create or delete a different file; these conversions refuse such a name instead.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The UTF-8 bytes of a name; empty for a surrogate unit or a value beyond U+10FFFF.
std::optional<std::string> PathToUtf8(std::wstring_view path);

// The wide text of UTF-8 bytes; empty for bytes that are not well-formed UTF-8 (an ill-formed or
// overlong sequence, an encoded surrogate, a value beyond U+10FFFF).
std::optional<std::wstring> PathFromUtf8(std::string_view bytes);

}  // namespace platform
