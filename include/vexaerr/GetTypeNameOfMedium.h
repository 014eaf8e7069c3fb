#pragma once
#include <cstdint>

#include "vexaerr/DiscMediaType.h"

// The name of one medium of kDiscMedia into buffer (length characters with the terminator, cut to
// fit); a value that is not exactly one named medium reads "Unknown (0x...)" with its hexadecimal
// value. Answers the characters written.
uint32_t GetTypeNameOfMedium(DISC_MEDIA_TYPE medium, wchar_t* buffer, uint32_t length);
