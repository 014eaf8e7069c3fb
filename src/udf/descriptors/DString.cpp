/*
 * Encodes names into fixed-size d-string fields. Both makers check their arguments, zero the whole
 * field, refuse overlong text, copy the characters that fit behind byte 0 and leave the
 * compression identifier and length byte to Finish. Because zeroing comes before the length test,
 * a refused text leaves a blank field, and the padding needs no step of its own.
 */
#include "udf/descriptors/DString.h"

#include <algorithm>
#include <cstring>

#include "portable/TextConversion.h"

namespace udf {

namespace {

// Also bounds the search for the terminator: MakeDString8 looks at no more than 256 bytes of a
// text that has none.
constexpr uint32_t kRefusedLength = 256;
// The length byte counts at most 255 bytes, the compression identifier included.
constexpr uint32_t kMaxCharacterBytes = 254;
constexpr unsigned char kCompression8 = 8;
constexpr unsigned char kCompression16 = 16;

bool IsHighSurrogate(uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The index counts 16-bit units, not bytes.
uint16_t UnitAt(const unsigned char* text, uint32_t index) { return ReadBigEndian16(text + 2 * index); }

// Room for character bytes between the compression identifier and the length byte.
uint32_t CharacterRoom(uint32_t n) { return std::min(n - 2, kMaxCharacterBytes); }

// Fills in what the characters already copied behind byte 0 need; none leaves the field zero.
void Finish(unsigned char* field, uint32_t n, unsigned char compression, uint32_t bytesCopied) {
  if (bytesCopied == 0) return;
  field[0] = compression;
  // Byte 0 is counted too: five 8-bit characters give 6, and the most that fit, 254, give 255,
  // which this byte can still hold.
  field[n - 1] = static_cast<unsigned char>(1 + bytesCopied);
}

bool Write8(const unsigned char* text, uint32_t count, unsigned char* field, uint32_t n) {
  // A 32-byte field has room for 30 characters; a 300-byte field is still held to 254.
  const uint32_t copied = std::min(count, CharacterRoom(n));
  // Dropping the high byte loses nothing, since MakeDString comes here only after
  // NeedsSixteenBitDString found no unit above 0xFF.
  for (uint32_t i = 0; i < copied; ++i) field[1 + i] = static_cast<unsigned char>(UnitAt(text, i));
  Finish(field, n, kCompression8, copied);
  return copied == count;
}

bool Write16(const unsigned char* text, uint32_t count, unsigned char* field, uint32_t n) {
  // Halving rounds down: a 33-byte field has 31 character bytes, so 15 units go in and one byte
  // stays zero.
  const uint32_t units = CountFittingUtf16Units(text, count, CharacterRoom(n) / 2);
  std::memcpy(field + 1, text, 2 * units);
  Finish(field, n, kCompression16, 2 * units);
  return units == count;
}

}  // namespace

bool MakeDString8(const char* text, unsigned char* field, uint32_t n) {
  if (!text || !field || n < 2) return false;
  std::memset(field, 0, n);
  const uint32_t length = static_cast<uint32_t>(strnlen(text, kRefusedLength));
  if (length >= kRefusedLength) return false;
  const uint32_t copied = std::min(length, CharacterRoom(n));
  std::memcpy(field + 1, text, copied);
  Finish(field, n, kCompression8, copied);
  return copied == length;
}

bool MakeDString(const unsigned char* text, uint32_t count, unsigned char* field, uint32_t n,
                 bool want8) {
  // CharacterRoom subtracts 2 from the unsigned n, which would wrap to a huge room for a smaller
  // field.
  if (!text || !field || n < 2) return false;
  std::memset(field, 0, n);
  if (count >= kRefusedLength) return false;
  if (want8 && !NeedsSixteenBitDString(text, count)) return Write8(text, count, field, n);
  return Write16(text, count, field, n);
}

uint32_t CountFittingUtf16Units(const unsigned char* text, uint32_t count, uint32_t room) {
  uint32_t units = std::min(count, room);
  // Half a pair would decode as a different, unpaired character.
  if (units > 0 && units < count && IsHighSurrogate(UnitAt(text, units - 1)) &&
      IsLowSurrogate(UnitAt(text, units))) {
    // With D83D DE00 at units 2 and 3 and room for 3 units, the cut moves back to 2 and the pair
    // is left out whole.
    --units;
  }
  return units;
}

bool NeedsSixteenBitDString(const unsigned char* text, uint32_t count) {
  if (!text) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (UnitAt(text, i) > 0xFF) return true;
  }
  return false;
}

}  // namespace udf
