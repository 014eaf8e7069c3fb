/*
 * Brings a name buffer to big-endian UTF-16 bytes, choosing the path by its encoding: 16-bit names
 * are copied directly, while 8-bit names pass through a wide string decoded from the system code
 * page.
 */
#include "udf/descriptors/NameBufferToBigEndianUtf16.h"

#include "platform/CodePageConversion.h"
#include "portable/CBasicString.h"
#include "portable/TextConversion.h"
#include "udfgen/CFileSystemNameBuffer.h"

namespace udf {

namespace {
constexpr uint32_t kNarrowEncoding = 0;
constexpr uint32_t kBigEndianUnicodeEncoding = 1;
constexpr uint32_t kHeldNarrowEncoding = 2;
}  // namespace

std::wstring DecodeNarrowName(const CFileSystemNameBuffer& name) {
  // An empty name is answered here, before the code-page conversion is involved.
  if (!name.GetData() || name.GetLength() == 0) return std::wstring();
  const auto* text = reinterpret_cast<const char*>(name.GetData());
  return CBasicString<wchar_t>(platform::kCodePageSystem, text,
                               static_cast<int32_t>(name.GetLength()))
      .GetString();
}

std::vector<unsigned char> NameBufferToBigEndianUtf16(const CFileSystemNameBuffer* name) {
  if (!name || !name->GetData()) return {};
  switch (name->GetEncoding()) {
    case kBigEndianUnicodeEncoding: {
      const unsigned char* bytes = name->GetData();
      // Dividing and multiplying again rounds down to whole units: 7 bytes give 6.
      return std::vector<unsigned char>(bytes, bytes + name->GetLength() / 2 * 2);
    }
    case kNarrowEncoding:
    case kHeldNarrowEncoding:
      return WideToBigEndianUtf16(DecodeNarrowName(*name));
    default:
      return {};
  }
}

}  // namespace udf
