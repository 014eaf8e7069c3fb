#include "vexaerr/GetTypeNameOfMedium.h"

#include <cwchar>

#include "vexaerr/ErrorTexts.h"

uint32_t GetTypeNameOfMedium(DISC_MEDIA_TYPE medium, wchar_t* buffer, uint32_t length) {
  for (const DiscMedium& entry : kDiscMedia) {
    if (entry.type == medium) return CopyTextCut(entry.name, buffer, length);
  }
  wchar_t unknown[32];
  std::swprintf(unknown, 32, L"Unknown (0x%X)", static_cast<unsigned>(medium));
  return CopyTextCut(unknown, buffer, length);
}
