#include "kelvane/services/ByteAes.h"

namespace ByteAes {
namespace {

uint64_t Load(const uint8_t* p, int bytes) {
  if (!p) return 0;
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
  return value;
}

void Store(uint8_t* p, uint64_t value, int bytes) {
  if (!p) return;
  for (int i = bytes - 1; i >= 0; --i, value >>= 8) p[i] = static_cast<uint8_t>(value);
}

}  // namespace

uint16_t LoadBE16(const uint8_t* p) { return static_cast<uint16_t>(Load(p, 2)); }
uint32_t LoadBE24(const uint8_t* p) { return static_cast<uint32_t>(Load(p, 3)); }
uint32_t LoadBE32(const uint8_t* p) { return static_cast<uint32_t>(Load(p, 4)); }
uint64_t LoadBE48(const uint8_t* p) { return Load(p, 6); }
uint64_t LoadBE64(const uint8_t* p) { return Load(p, 8); }
void StoreBE16(uint8_t* p, uint16_t value) { Store(p, value, 2); }
void StoreBE24(uint8_t* p, uint32_t value) { Store(p, value, 3); }
void StoreBE32(uint8_t* p, uint32_t value) { Store(p, value, 4); }
void StoreBE48(uint8_t* p, uint64_t value) { Store(p, value, 6); }
void StoreBE64(uint8_t* p, uint64_t value) { Store(p, value, 8); }

int XorBlock(uint8_t destination[16], const uint8_t source[16]) {
  return XorBytes(destination, source, 16);
}

int XorBytes(uint8_t* destination, const uint8_t* source, size_t count) {
  if (!destination || !source) return 0;
  for (size_t i = 0; i < count; ++i) destination[i] ^= source[i];
  return 1;
}

int XorInto(uint8_t* out, const uint8_t* first, const uint8_t* second, size_t count) {
  if (!out || !first || !second) return 0;
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(first[i] ^ second[i]);
  return 1;
}

}  // namespace ByteAes
