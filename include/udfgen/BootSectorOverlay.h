#pragma once
#include <cstdint>

// Bytes that the host lays over the synthetic master boot record of a hard-disk emulation boot
// image, from a byte offset on; whatever would pass the record's end is left out.
struct BootSectorOverlay {
  uint32_t offset = 0;
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
};
