#pragma once
#include <cstdint>

#include "iso9660/ISOVolumeInfo.h"

class CFileSystemNameBuffer;

// The field forms that volume descriptors, directory records and Rock Ridge entries share.
void PutBothEndian32(uint8_t* field, uint32_t value);
void PutBothEndian16(uint8_t* field, uint16_t value);
void PutLittleEndian32(uint8_t* field, uint32_t value);
void PutBigEndian32(uint8_t* field, uint32_t value);
void PutBigEndian16(uint8_t* field, uint16_t value);
uint32_t ReadBigEndian32(const uint8_t* bytes);
uint32_t ReadLittleEndian32(const uint8_t* bytes);
// Spaces over size bytes, then the text up to its zero byte or the field's end.
void PutPaddedText(uint8_t* field, const char* text, int32_t size);
// In place, up to the zero byte or size bytes: letters and digits upper case, the rest "_".
void MakeDCharacters(char* text, int32_t size);
// 17 bytes: "YYYYMMDDHHMMSS00" and the offset; sixteen "0" and offset 0 when unset. Fields out
// of range are bounded, so a bad date never spills past the field.
void PutDecDateTime(uint8_t* field, const ISOCalendarTime& time, int8_t gmtOffset);
// 7 bytes: years since 1900, month, day, hour, minute, second, offset; bounded as above.
void PutShortDateTime(uint8_t* field, const ISOCalendarTime& time, int8_t gmtOffset);
// The name's bytes (at most size), then UCS-2 spaces while two more bytes remain before the last
// two, then zeros; answers the name bytes copied.
uint32_t PutJolietText(uint8_t* field, const CFileSystemNameBuffer* name, uint32_t size);
