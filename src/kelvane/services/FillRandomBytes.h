#pragma once
#include <cstdint>

// Fills count bytes from the kernel's random source. 0 for a null buffer or when the kernel
// refuses: a caller must not go on with bytes that were never drawn.
int FillRandomBytes(uint8_t* buffer, uint32_t count);
