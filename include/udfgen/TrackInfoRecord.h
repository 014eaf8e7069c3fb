#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the track record's words are little-endian images");

// The 512-byte description of a track that hosts copy in and out.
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
extern const TrackModeEntry kTrackModes[19];

// Zero-fills the record, then sets its size and both modes to "unset".
void InitTrackInfoRecord(TrackInfoRecord* record);
// One data track in mode 1 with the given pre-gap and length in blocks.
void FillSingleTrackInfo(TrackInfoRecord* record, uint64_t preGap, uint64_t length);
// 0 audio, 1 mode 1 data, 2 anything else (unknown modes too).
int GetTrackModeClass(uint32_t mode);
