#pragma once
// Conversions straight through iconv(3), independent of the code-page layer under test, as the
// reference that layer is checked against.
#include <optional>
#include <string>
#include <string_view>

namespace iconv_reference {

// The wide text of bytes in charset, or nullopt when iconv refuses any of them.
std::optional<std::wstring> Decode(const char* charset, std::string_view bytes);
// The bytes of text in charset, or nullopt when iconv refuses any character.
std::optional<std::string> Encode(const char* charset, std::wstring_view text);

}  // namespace iconv_reference
