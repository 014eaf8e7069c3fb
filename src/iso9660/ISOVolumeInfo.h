#pragma once
#include <cstddef>
#include <cstdint>

// A calendar time as the compilation gives it: the fields of the standard tm record, month -1
// meaning "unset".
struct ISOCalendarTime {
  int32_t second;
  int32_t minute;
  int32_t hour;
  int32_t day;
  int32_t month;  // 0-11
  int32_t year;   // since 1900
  int32_t weekday;
  int32_t yearDay;
  int32_t daylight;
};
static_assert(sizeof(ISOCalendarTime) == 36);

// The primary volume's settings that the compilation fills. Each text ends with a zero byte or
// at its field's end.
struct ISOVolumeInfo {
  uint32_t firstSector;
  uint8_t defaultVersion;
  int8_t gmtOffset;  // 15-minute units
  uint8_t reserved6[2];
  ISOCalendarTime creation;
  ISOCalendarTime modification;
  ISOCalendarTime expiration;
  ISOCalendarTime effective;
  char standardIdentifier[5];
  char volumeIdentifier[34];
  char systemIdentifier[32];
  char volumeSetIdentifier[128];
  char publisherIdentifier[128];
  char dataPreparerIdentifier[128];
  char applicationIdentifier[128];
  char copyrightFile[37];
  char abstractFile[37];
  char bibliographicFile[37];
  char applicationUse[10];
};
static_assert(sizeof(ISOVolumeInfo) == 856);
static_assert(offsetof(ISOVolumeInfo, creation) == 8);
static_assert(offsetof(ISOVolumeInfo, standardIdentifier) == 152);
static_assert(offsetof(ISOVolumeInfo, volumeIdentifier) == 157);
static_assert(offsetof(ISOVolumeInfo, systemIdentifier) == 191);
static_assert(offsetof(ISOVolumeInfo, copyrightFile) == 735);
static_assert(offsetof(ISOVolumeInfo, applicationUse) == 846);
