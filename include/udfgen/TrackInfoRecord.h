#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the track record's words are little-endian images");

// The 512-byte description of a track that hosts copy in and out. Hosts use it too, so it
// lives wholly in this header.
struct TrackInfoRecord {
  uint32_t Size;
  uint8_t Reserved4;
  uint8_t Control;
  uint8_t Reserved6[2];
  uint32_t Mode;
  uint32_t SecondMode;
  uint8_t Reserved16[8];
  uint32_t Reserved24;
  uint32_t Reserved28;
  uint8_t Reserved32[12];
  // Number of length words after the pre-gap word.
  uint32_t LengthCount;
  // Word 0 the pre-gap in blocks, words 1 to LengthCount the lengths in blocks.
  uint32_t Lengths[100];
  uint8_t Reserved448[64];
};
static_assert(sizeof(TrackInfoRecord) == 512);
static_assert(offsetof(TrackInfoRecord, Control) == 5);
static_assert(offsetof(TrackInfoRecord, Mode) == 8);
static_assert(offsetof(TrackInfoRecord, SecondMode) == 12);
static_assert(offsetof(TrackInfoRecord, LengthCount) == 44);
static_assert(offsetof(TrackInfoRecord, Lengths) == 48);

enum TrackMode : uint32_t {
  TRM_DATA_MODE1 = 0,
  TRM_DATA_MODE2_FORM1_SUB = 1,
  TRM_DATA_MODE2_FORM1_NOSUB = 2,
  TRM_DATA_MODE2_2336 = 3,
  TRM_DATA_IDENTIFY_MODE1OR2 = 4,
  TRM_DATA_RAW_MODE1 = 5,
  TRM_DATA_RAW_MODE2 = 6,
  TRM_AUDIO_NOPRE = 7,
  TRM_AUDIO_PRE = 8,
  TRM_DATA_ULTRARAW_MODE1 = 9,
  TRM_DATA_ULTRARAW_MODE2 = 10,
  TRM_DATA_ULTRARAW_MODE2_FORM1 = 11,
  TRM_AUDIO_ULTRARAW_NOPRE = 12,
  TRM_AUDIO_ULTRARAW_PRE = 13,
  TRM_DATA_MODE2_2332 = 14,
  TRM_ULTRARAW96_MODE1 = 15,
  TRM_AUDIO_ULTRARAW96 = 16,
  TRM_ULTRARAW96_MODE2 = 17,
  TRM_ILLEGAL_MODE = 18,
};

struct TrackModeEntry {
  uint32_t id;
  int32_t modeClass;
  int32_t sectorSize;  // -1: not applicable
  int32_t subSize;     // -1: not applicable
  const wchar_t* name;
};

// Indexed by TrackInfoRecord::Mode.
inline constexpr TrackModeEntry kTrackModes[19] = {
    {0, 1, 2048, 0, L"TRM_DATA_MODE1"},
    {1, 2, 2056, 8, L"TRM_DATA_MODE2_FORM1_SUB"},
    {2, 3, 2048, 0, L"TRM_DATA_MODE2_FORM1_NOSUB"},
    {3, 3, 2336, 8, L"TRM_DATA_MODE2_2336"},
    {4, 2, 2352, -1, L"TRM_DATA_IDENTIFY_MODE1OR2"},
    {5, 1, 2352, 16, L"TRM_DATA_RAW_MODE1"},
    {6, 2, 2352, 24, L"TRM_DATA_RAW_MODE2"},
    {7, 0, 2352, 0, L"TRM_AUDIO_NOPRE"},
    {8, 0, 2352, 0, L"TRM_AUDIO_PRE"},
    {9, 1, 2368, 16, L"TRM_DATA_ULTRARAW_MODE1"},
    {10, 2, 2368, 24, L"TRM_DATA_ULTRARAW_MODE2"},
    {11, 2, 2368, 24, L"TRM_DATA_ULTRARAW_MODE2_FORM1"},
    {12, 0, 2368, 0, L"TRM_AUDIO_ULTRARAW_NOPRE"},
    {13, 0, 2368, 0, L"TRM_AUDIO_ULTRARAW_PRE"},
    {14, 3, 2332, 8, L"TRM_DATA_MODE2_2332"},
    {15, 1, 2448, 16, L"TRM_ULTRARAW96_MODE1"},
    {16, 0, 2448, 0, L"TRM_AUDIO_ULTRARAW96"},
    {17, 2, 2448, 24, L"TRM_ULTRARAW96_MODE2"},
    {18, 4, -1, -1, L"TRM_ILLEGAL_MODE"},
};

// Zero-fills the record, then sets its size and both modes to "unset".
inline void InitTrackInfoRecord(TrackInfoRecord* record) {
  std::memset(record, 0, sizeof *record);
  record->Size = sizeof *record;
  record->Mode = TRM_ILLEGAL_MODE;
  record->SecondMode = TRM_ILLEGAL_MODE;
}

// One data track in mode 1 with the given pre-gap and length in blocks.
inline void FillSingleTrackInfo(TrackInfoRecord* record, uint64_t preGap, uint64_t length) {
  record->Mode = TRM_DATA_MODE1;
  record->Control = 4;
  record->LengthCount = 1;
  record->Lengths[0] = static_cast<uint32_t>(preGap);
  record->Lengths[1] = static_cast<uint32_t>(length);
}

// 0 audio, 1 mode 1 data, 2 anything else (unknown modes too).
inline int GetTrackModeClass(uint32_t mode) {
  if (mode > TRM_ILLEGAL_MODE) return 2;
  int modeClass = kTrackModes[mode].modeClass;
  return modeClass == 0 || modeClass == 1 ? modeClass : 2;
}
