#pragma once
// Measuring and converting zero-terminated texts between code-page text (char), wide text
// (wchar_t, UTF-32 here) and big-endian UTF-16 bytes, the form of on-disc names.
//
// A null source gives 0 or null throughout.
//
// Results: a function that converts into a destination answers the destination, or, when the
// destination is null, a new array (array new; the caller frees it with delete[]) holding the text
// and its terminator.
//
// Destinations are never written past their size. destinationSize counts units (wide units or
// bytes) including the terminator. When the text (after any limit) does not fit together with its
// terminator, the call refuses it as a whole: it answers null, sets the last error to
// kErrorInsufficientBuffer and leaves an empty text in the destination (when its size is at least
// 1). Nothing is ever cut silently to fit the destination; a caller that wants a cut text asks for
// it with the limit.
//
// Big-endian UTF-16: pairs of surrogate units become one wide character on the way in and are made
// from characters above U+FFFF on the way out; a surrogate unit that is not part of a pair passes
// through unchanged as one character, so that odd names survive a round trip.
#include <cstdint>
#include <string_view>
#include <vector>

// Bytes before the zero byte.
uint32_t StrLenA(const char* text);
// Units before the zero unit.
uint32_t StrLenW(const wchar_t* text);
// The 16-bit big-endian value of two bytes.
uint16_t ReadBigEndian16(const unsigned char* bytes);
// 16-bit big-endian units before a zero unit.
uint32_t StrLenBigEndianUtf16(const unsigned char* bytes);

// -1, 0 or 1 over at most n UTF-16 code units (n = -1: the whole texts), comparing the units as
// unsigned 16-bit values, so that a character above U+FFFF sorts as its surrogate pair does on
// disc. The shorter of two texts that agree until one ends is smaller. A null text sorts before a
// non-null one; two nulls are equal.
int CompareWideN(const wchar_t* first, const wchar_t* second, int32_t n);

// min(length, limit) units of text (limit -1: all) and a terminator.
wchar_t* CopyWideText(const wchar_t* text, wchar_t* destination, uint32_t destinationSize,
                      int32_t limit);
// The same for a caller that names a code page for every source form; the code page is ignored.
wchar_t* CopyWideText(uint32_t codePage, const wchar_t* text, wchar_t* destination,
                      uint32_t destinationSize, int32_t limit);

// min(length, limit) bytes, each sign-extended to a 16-bit unit (0x80-0xFF become 0xFF80-0xFFFF).
wchar_t* WidenBytes(const char* text, wchar_t* destination, uint32_t destinationSize,
                    int32_t limit);

// min(length, limit) big-endian UTF-16 units (limit -1: all) decoded to wide characters; a
// surrogate pair that the limit would split is left out whole.
wchar_t* BigEndianUtf16ToWide(const unsigned char* bytes, wchar_t* destination,
                              uint32_t destinationSize, int32_t limit);
// The same with a code page that is ignored.
wchar_t* BigEndianUtf16ToWide(uint32_t codePage, const unsigned char* bytes, wchar_t* destination,
                              uint32_t destinationSize, int32_t limit);

// byteCount bytes of text in codePage (-1: up to its zero byte) converted by the system, at most
// byteCount characters kept; null when the system converts nothing (a refused code page).
wchar_t* CodePageToWide(uint32_t codePage, const char* text, wchar_t* destination,
                        uint32_t destinationSize, int32_t byteCount);
// CodePageToWide, and WidenBytes over the same count when the system converts nothing.
wchar_t* CodePageToWideOrWiden(uint32_t codePage, const char* text, wchar_t* destination,
                               uint32_t destinationSize, int32_t byteCount);

// The whole wide text in codePage; null when the system converts nothing.
char* WideToCodePage(uint32_t codePage, const wchar_t* text, char* destination,
                     uint32_t destinationSize);
// WidenBytes of the whole text, then WideToCodePage.
char* BytesToCodePage(uint32_t codePage, const char* text, char* destination,
                      uint32_t destinationSize);
// BigEndianUtf16ToWide of the whole text, then WideToCodePage.
char* BigEndianUtf16ToCodePage(uint32_t codePage, const unsigned char* bytes, char* destination,
                               uint32_t destinationSize);

// The big-endian UTF-16 bytes of text, without a terminator. A value beyond U+10FFFF, which
// UTF-16 cannot carry, becomes U+FFFD.
std::vector<unsigned char> WideToBigEndianUtf16(std::wstring_view text);
