#pragma once
// Conversion between code-page text and wide text, with the calling convention of the platform's
// code-page calls: ask for the size first (destination size 0), then convert into a destination
// of that size. 0 means failure and leaves the reason as the last error.
//
// Code pages 0 (the system code page) and 65001 are UTF-8; any other number n is the converter
// "CP<n>" when this system has one (1252, 437, 850, ...), and is refused otherwise. Wide text is
// UTF-32. Input that the code page cannot represent does not fail the call: a byte sequence with
// no character becomes U+FFFD, a character with no byte sequence becomes '?', as the platform does
// without its strict flag. Callers therefore see a failure only for a refused code page or a bad
// argument, and fall back to their own handling of the raw bytes there.
#include <cstdint>

namespace platform {

constexpr uint32_t kCodePageSystem = 0;
constexpr uint32_t kCodePageUtf8 = 65001;

// Converts byteCount bytes of text (-1: up to and including its zero byte) to wide units.
// Answers the units needed (destinationUnits 0; the destination is then not used) or written.
// Failures: kErrorInvalidParameter for a refused code page, a null text, a byte count of 0 or
// below -1, a negative size or a size without a destination; kErrorInsufficientBuffer when the
// units do not fit (nothing is written then).
int MultiByteToWideChar(uint32_t codePage, const char* text, int byteCount, wchar_t* destination,
                        int destinationUnits);

// The reverse: unitCount wide units (-1: up to and including the zero unit) to bytes of codePage,
// with the same answers and failures.
int WideCharToMultiByte(uint32_t codePage, const wchar_t* text, int unitCount, char* destination,
                        int destinationBytes);

}  // namespace platform
