#pragma once
#include <cstdint>

namespace udf {

// d-strings of ECMA-167 1/7.2.12 in OSTA CS0: in a field of n bytes, byte 0 is the compression
// identifier (8: one byte a character, 16: big-endian UTF-16 units), the characters follow,
// then zero padding, and byte n - 1 counts the bytes used including byte 0. An empty text, and a
// text refused or with no character that fits, leaves the field all zero. Texts of 256
// characters or more are refused. A text longer than the field is cut; the answer is then false.
// A missing text or field, or a field too small for any d-string (n below 2), is refused before
// the field is touched.

// The 8-bit d-string of a zero-terminated narrow text, its bytes as they stand.
bool MakeDString8(const char* text, unsigned char* field, uint32_t n);

// The d-string of count big-endian UTF-16 units (the form of the host's name buffers). want8
// asks for the 8-bit form; a text with a unit that 8 bits cannot hold gets the 16-bit form all
// the same, so that no character is lost. A cut never separates a surrogate pair.
bool MakeDString(const unsigned char* text, uint32_t count, unsigned char* field, uint32_t n,
                 bool want8);

// How many of count big-endian UTF-16 units fit into room units without separating the two
// halves of a surrogate pair.
uint32_t CountFittingUtf16Units(const unsigned char* text, uint32_t count, uint32_t room);

// Whether a unit of count big-endian UTF-16 units has a non-zero high byte, so that the text
// needs 16-bit form (every half of a surrogate pair has one).
bool NeedsSixteenBitDString(const unsigned char* text, uint32_t count);

}  // namespace udf
