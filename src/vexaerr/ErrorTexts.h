#pragma once
#include <cstdint>

// The library's message for an error code of a component (its source word), or null.
const wchar_t* FindErrorText(const wchar_t* source, int32_t code);

// Copies text into buffer (length characters with the terminator), cutting what does not fit;
// answers the characters copied.
uint32_t CopyTextCut(const wchar_t* text, wchar_t* buffer, uint32_t length);
