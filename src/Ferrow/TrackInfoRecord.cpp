/*
 * Defines the table of track modes and the helpers that set up a track record or classify a mode.
 * The mode number is the index into the table, so each row must stay at the place its first column
 * gives.
 */
#include "udfgen/TrackInfoRecord.h"

#include <cstring>

const TrackModeEntry kTrackModes[19] = {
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

void InitTrackInfoRecord(TrackInfoRecord* record) {
  // Mode 0 is a valid one, TRM_DATA_MODE1, so clearing alone would not mark the record as unset.
  std::memset(record, 0, sizeof *record);
  record->Size = sizeof *record;
  record->Mode = TRM_ILLEGAL_MODE;
  record->SecondMode = TRM_ILLEGAL_MODE;
}

void FillSingleTrackInfo(TrackInfoRecord* record, uint64_t preGap, uint64_t length) {
  // SecondMode and Size are left alone, so the record must be initialised beforehand. Both lengths
  // must fit in 32 bits.
  record->Mode = TRM_DATA_MODE1;
  record->Control = 4;
  record->LengthCount = 1;
  record->Lengths[0] = static_cast<uint32_t>(preGap);
  record->Lengths[1] = static_cast<uint32_t>(length);
}

int GetTrackModeClass(uint32_t mode) {
  if (mode > TRM_ILLEGAL_MODE) return 2;
  int modeClass = kTrackModes[mode].modeClass;
  // Higher classes fold into 2: mode 3 has class 3 and answers 2, while mode 7 has class 0 and
  // answers 0.
  return modeClass == 0 || modeClass == 1 ? modeClass : 2;
}
