#pragma once
#include <cstdint>

class CFileSystemNameBuffer;

// Whether a name can be stored with 8-bit characters (UDF compression 8) or needs 16-bit ones.
namespace udf {

// A 16-bit big-endian name (encoding 1) fits when every character's high byte is 0; a name in
// any other encoding fits when flag says so.
bool NameFitsEightBit(const CFileSystemNameBuffer* name, bool flag);
// Whether a character before the first 0 character of the big-endian UTF-16 text (length bytes)
// has a nonzero high byte: such a character, and every surrogate, needs 16 bits.
bool HasWideCharacters(const unsigned char* bytes, uint32_t length);
// The DVD-Video modes keep identifiers 8-bit unless the text needs 16 bits (a character whose
// high byte is not 0), which it then gets even without the host's leave for Unicode labels; the
// other modes never keep them.
bool KeepsPlainName(const unsigned char* bytes, uint32_t length, uint32_t specialMode,
                    bool allowUnicodeLabels);

}  // namespace udf
