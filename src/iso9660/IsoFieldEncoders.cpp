#include "iso9660/IsoFieldEncoders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "udfgen/CFileSystemNameBuffer.h"

void PutLittleEndian32(uint8_t* field, uint32_t value) {
  for (int index = 0; index < 4; ++index) field[index] = static_cast<uint8_t>(value >> (8 * index));
}

void PutBigEndian32(uint8_t* field, uint32_t value) {
  for (int index = 0; index < 4; ++index) field[index] = static_cast<uint8_t>(value >> (8 * (3 - index)));
}

void PutBigEndian16(uint8_t* field, uint16_t value) {
  field[0] = static_cast<uint8_t>(value >> 8);
  field[1] = static_cast<uint8_t>(value);
}

void PutBothEndian32(uint8_t* field, uint32_t value) {
  PutLittleEndian32(field, value);
  PutBigEndian32(field + 4, value);
}

void PutBothEndian16(uint8_t* field, uint16_t value) {
  field[0] = static_cast<uint8_t>(value);
  field[1] = static_cast<uint8_t>(value >> 8);
  PutBigEndian16(field + 2, value);
}

uint32_t ReadBigEndian32(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

uint32_t ReadLittleEndian32(const uint8_t* bytes) {
  return (uint32_t{bytes[3]} << 24) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[1]} << 8) | bytes[0];
}

void PutPaddedText(uint8_t* field, const char* text, int32_t size) {
  if (size <= 0) return;
  std::memset(field, ' ', static_cast<size_t>(size));
  if (!text) return;
  for (int32_t index = 0; index < size && text[index] != 0; ++index) field[index] = static_cast<uint8_t>(text[index]);
}

void MakeDCharacters(char* text, int32_t size) {
  for (int32_t index = 0; index < size && text[index] != 0; ++index) {
    const unsigned char unit = static_cast<unsigned char>(text[index]);
    if (unit >= 'a' && unit <= 'z') {
      text[index] = static_cast<char>(unit - 'a' + 'A');
    } else if (!((unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9'))) {
      text[index] = '_';
    }
  }
}

namespace {

int Bounded(int value, int low, int high) { return std::clamp(value, low, high); }

}  // namespace

void PutDecDateTime(uint8_t* field, const ISOCalendarTime& time, int8_t gmtOffset) {
  if (time.month < 0) {
    std::memset(field, '0', 16);
    field[16] = 0;
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d00", Bounded(time.year + 1900, 0, 9999),
                Bounded(time.month + 1, 1, 12), Bounded(time.day, 1, 31), Bounded(time.hour, 0, 23),
                Bounded(time.minute, 0, 59), Bounded(time.second, 0, 59));
  std::memcpy(field, text, 16);
  field[16] = static_cast<uint8_t>(std::clamp<int>(gmtOffset, -48, 52));
}

void PutShortDateTime(uint8_t* field, const ISOCalendarTime& time, int8_t gmtOffset) {
  if (time.month < 0) {
    std::memset(field, 0, 7);
    return;
  }
  field[0] = static_cast<uint8_t>(Bounded(time.year, 0, 255));
  field[1] = static_cast<uint8_t>(Bounded(time.month + 1, 1, 12));
  field[2] = static_cast<uint8_t>(Bounded(time.day, 1, 31));
  field[3] = static_cast<uint8_t>(Bounded(time.hour, 0, 23));
  field[4] = static_cast<uint8_t>(Bounded(time.minute, 0, 59));
  field[5] = static_cast<uint8_t>(Bounded(time.second, 0, 59));
  field[6] = static_cast<uint8_t>(std::clamp<int>(gmtOffset, -48, 52));
}

uint32_t PutJolietText(uint8_t* field, const CFileSystemNameBuffer* name, uint32_t size) {
  uint32_t copied = 0;
  if (name && name->GetData()) {
    copied = std::min(name->GetLength(), size) & ~1u;
    std::memcpy(field, name->GetData(), copied);
  }
  uint32_t position = copied;
  while (position + 4 <= size) {
    field[position] = 0x00;
    field[position + 1] = 0x20;
    position += 2;
  }
  if (position < size) std::memset(field + position, 0, size - position);
  return copied;
}
