/*
 * Converts a name buffer to a wide string, optionally behind a prefix. The encoding selects either
 * UTF-8 decoding with a bytewise fallback or the big-endian UTF-16 reader, and the result is
 * appended to the prefix. A missing or empty name, or an encoding not handled here, yields the
 * prefix alone.
 */
#include "udf/descriptors/NameBufferToWideString.h"

#include <boost/locale/encoding_utf.hpp>

#include "udfgen/CFileSystemNameBuffer.h"

namespace udf {

namespace {

constexpr uint32_t kNarrowEncoding = 0;
constexpr uint32_t kBigEndianUnicodeEncoding = 1;
constexpr char16_t kEndOfNameUnit = 0xFDFD;

std::wstring FromNarrow(const unsigned char* data, uint32_t length) {
  const char* text = reinterpret_cast<const char*>(data);
  try {
    // The stop method throws at the first invalid sequence, which sends the whole name, not just
    // the bad part, to the bytewise path below.
    std::wstring wide =
        boost::locale::conv::utf_to_utf<wchar_t>(text, text + length, boost::locale::conv::stop);
    if (!wide.empty()) return wide;
  } catch (const boost::locale::conv::conversion_error&) {
  }
  // The bytes are unsigned, so 0xE9 becomes U+00E9 and is not sign-extended.
  return std::wstring(data, data + length);
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

char16_t UnitAt(const unsigned char* data, size_t index) {
  return static_cast<char16_t>(data[2 * index] << 8 | data[2 * index + 1]);
}

// Pairs of surrogates become one character; a lone surrogate is kept as it is. The end unit and
// everything after it read as zeros.
void AppendBigEndianUtf16(std::wstring& wide, const unsigned char* data, uint32_t length) {
  // A trailing odd byte is ignored.
  const size_t count = length / 2;
  wide.reserve(wide.size() + count);
  size_t index = 0;
  for (; index < count; ++index) {
    const char16_t unit = UnitAt(data, index);
    if (unit == kEndOfNameUnit) break;
    if (IsHighSurrogate(unit) && index + 1 < count && IsLowSurrogate(UnitAt(data, index + 1))) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, a value that needs a wchar_t wider
      // than 16 bits.
      wide.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) +
                                          (UnitAt(data, index + 1) - 0xDC00)));
      // Skips the low half, which the loop would otherwise append again as a lone surrogate.
      ++index;
    } else {
      wide.push_back(static_cast<wchar_t>(unit));
    }
  }
  // With 6 units and the end unit at index 4, two zeros are appended; when no end unit was met,
  // index equals count and nothing is added.
  wide.append(count - index, L'\0');
}

}  // namespace

std::wstring NameBufferToWideString(const CFileSystemNameBuffer* name) {
  return NameBufferToWideString(std::wstring_view(), name);
}

std::wstring NameBufferToWideString(std::wstring_view prefix, const CFileSystemNameBuffer* name) {
  std::wstring text(prefix);
  if (!name || name->GetLength() == 0 || !name->GetData()) return text;
  switch (name->GetEncoding()) {
    case kNarrowEncoding:
      text.append(FromNarrow(name->GetData(), name->GetLength()));
      return text;
    case kBigEndianUnicodeEncoding:
      AppendBigEndianUtf16(text, name->GetData(), name->GetLength());
      return text;
    default:
      return text;
  }
}

}  // namespace udf
