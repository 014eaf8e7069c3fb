#pragma once
#include <string>
#include <vector>

class CFileSystemNameBuffer;

namespace udf {

// The characters of an 8-bit name (encodings 0 and 2): system code-page text, each byte widened
// where the code page has no character for it.
std::wstring DecodeNarrowName(const CFileSystemNameBuffer& name);

// A name as big-endian UTF-16 units, the form d-strings are made from: a 16-bit name as it
// stands (without a trailing odd byte), an 8-bit name decoded and encoded, with surrogate pairs
// above U+FFFF; nothing for a null buffer or any other encoding.
std::vector<unsigned char> NameBufferToBigEndianUtf16(const CFileSystemNameBuffer* name);

}  // namespace udf
