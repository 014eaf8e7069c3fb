#include "iso9660/CISO9660GeneratorError.h"

#include <cwchar>

#include "portable/TextConversion.h"
#include "udfgen/CFileSystemItem.h"
#include "udfgen/CFileSystemNameBuffer.h"
#include "vexaerr/CVexaErrorList.h"

int32_t RaiseISOError(const CISO9660GeneratorError& error) { return ERRAdd(error).GetError(); }

// Returns the name's length without the two leading spaces: BOOT returns 4 for 6 characters
// written. A buffer under 5 characters gets an empty text, and a longer name is cut to fit.
uint32_t DescribeErrorItem(wchar_t* buffer, uint32_t length, CFileSystemItem* item) {
  if (!buffer || length == 0) return 0;
  buffer[0] = 0;
  if (length < 5 || !item) return 0;
  buffer[0] = L' ';
  buffer[1] = L' ';
  uint32_t written = 2;
  if (CFileSystemNameBuffer* name = item->GetNameBuffer(0)) {
    // The ISO 9660 name is 8-bit text: each byte widens to one character.
    for (uint32_t index = 0; index < name->GetLength() && written + 1 < length; ++index) {
      buffer[written++] = static_cast<wchar_t>(name->GetData()[index]);
    }
    // The name is released only after its last byte has been copied.
    item->ReleaseNameBuffer(0);
  }
  buffer[written] = 0;
  return written - 2;
}

uint32_t CISO9660GeneratorItemError::GetDescriptionLine(uint32_t line, uint32_t detail, wchar_t* buffer,
                                                        uint32_t length) const {
  if (line == 0) return CVexaError::GetDescriptionLine(0, detail, buffer, length);
  CFileSystemItem* item = line == 1 ? m_first : line == 2 ? m_second : nullptr;
  if (!item) {
    if (buffer && length) buffer[0] = 0;
    return 0;
  }
  // The line's length counts the two leading spaces too.
  DescribeErrorItem(buffer, length, item);
  return static_cast<uint32_t>(std::wcslen(buffer));
}

uint32_t CISO9660GeneratorDummyFirstWriteAddrError::GetDescriptionLine(uint32_t line, uint32_t detail,
                                                                       wchar_t* buffer, uint32_t length) const {
  if (!buffer || length == 0) return 0;
  buffer[0] = 0;
  if (line != 0 || !detail) return 0;
  int written = std::swprintf(buffer, length, L"First writeable address = %d (0x%08X)",
                              static_cast<int32_t>(m_address), m_address);
  // swprintf reports text that does not fit as a negative result, not as the length needed, so the
  // buffer is terminated at its end and what it holds is measured.
  if (written < 0) {
    buffer[length - 1] = 0;
    return static_cast<uint32_t>(std::wcslen(buffer));
  }
  return static_cast<uint32_t>(written);
}
