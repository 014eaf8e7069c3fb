#include "udf/NameBufferToWideString.h"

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
    std::wstring wide =
        boost::locale::conv::utf_to_utf<wchar_t>(text, text + length, boost::locale::conv::stop);
    if (!wide.empty()) return wide;
  } catch (const boost::locale::conv::conversion_error&) {
  }
  return std::wstring(data, data + length);
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Pairs of surrogates become one character; a lone surrogate is kept as it is.
std::wstring FromUtf16(const std::u16string& units) {
  std::wstring wide;
  wide.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      wide.push_back(
          static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
      ++i;
    } else {
      wide.push_back(static_cast<wchar_t>(unit));
    }
  }
  return wide;
}

std::wstring FromBigEndianUtf16(const unsigned char* data, uint32_t length) {
  std::u16string units(length / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    const auto unit = static_cast<char16_t>(data[2 * i] << 8 | data[2 * i + 1]);
    if (unit == kEndOfNameUnit) break;
    units[i] = unit;
  }
  return FromUtf16(units);
}

}  // namespace

std::wstring NameBufferToWideString(const CFileSystemNameBuffer* name) {
  if (!name || name->GetLength() == 0 || !name->GetData()) return std::wstring();
  switch (name->GetEncoding()) {
    case kNarrowEncoding:
      return FromNarrow(name->GetData(), name->GetLength());
    case kBigEndianUnicodeEncoding:
      return FromBigEndianUtf16(name->GetData(), name->GetLength());
    default:
      return std::wstring();
  }
}

}  // namespace udf
