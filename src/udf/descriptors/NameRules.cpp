#include "udf/descriptors/NameRules.h"

#include "udf/settings/ParameterRules.h"
#include "udfgen/CFileSystemNameBuffer.h"

namespace udf {

namespace {
constexpr uint32_t kBigEndianUnicodeEncoding = 1;
}

bool NameFitsEightBit(const CFileSystemNameBuffer* name, bool flag) {
  if (!name || name->GetEncoding() != kBigEndianUnicodeEncoding) return flag;
  const unsigned char* bytes = name->GetData();
  if (!bytes) return true;
  for (uint32_t index = 0; index < name->GetLength(); index += 2) {
    if (bytes[index] != 0) return false;
  }
  return true;
}

bool HasWideCharacters(const unsigned char* bytes, uint32_t length) {
  if (!bytes) return false;
  for (uint32_t index = 0; index + 1 < length; index += 2) {
    const unsigned char high = bytes[index];
    const unsigned char low = bytes[index + 1];
    if (high == 0 && low == 0) return false;
    if (high != 0) return true;
  }
  return false;
}

bool KeepsPlainName(const unsigned char* bytes, uint32_t length, uint32_t specialMode,
                    bool allowUnicodeLabels) {
  // A character beyond 8 bits would lose its high byte: such a text is kept 16-bit whether or
  // not the host allows Unicode labels.
  (void)allowUnicodeLabels;
  return IsDvdVideoMode(specialMode) && !HasWideCharacters(bytes, length);
}

}  // namespace udf
