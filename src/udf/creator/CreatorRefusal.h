#pragma once
#include <cstdint>
#include <string>

namespace udf {

// Puts a fatal entry with the text on the calling thread's error list, from the creator's source
// word and the raising line, and answers false: the creator then fails, and the host sees why.
bool RefuseInCreator(const std::wstring& text, int32_t line);

// Puts an entry that is not fatal on the calling thread's list: the image is made, and the host
// learns what the creator did in place of what it asked.
void WarnInCreator(const std::wstring& text, int32_t line);

// The item's display name in quotes, for the texts above.
std::wstring QuoteItemName(const wchar_t* name);

}  // namespace udf
