#pragma once
#include <string>
#include <string_view>

class CFileSystemNameBuffer;

namespace udf {

// An item's name buffer as a wide string: 8-bit names are UTF-8 (bytes widened one by one when
// they are not valid UTF-8), 16-bit names big-endian UTF-16 up to a 0xFDFD unit, after which
// the string holds zeros; other encodings give an empty string.
std::wstring NameBufferToWideString(const CFileSystemNameBuffer* name);
// The same behind prefix, in one string: structures are named so for every one that is written.
std::wstring NameBufferToWideString(std::wstring_view prefix, const CFileSystemNameBuffer* name);

}  // namespace udf
