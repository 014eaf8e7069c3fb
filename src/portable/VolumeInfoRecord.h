#pragma once
#include <cstdint>

// Which volume a file lives on, as far as a drive letter tells it.
struct VolumeInfoRecord {
  static constexpr uint32_t kDriveLetterKnown = 0;
  static constexpr uint32_t kUnknown = 3;

  VolumeInfoRecord() = default;
  explicit VolumeInfoRecord(char16_t driveLetter) : kind(kDriveLetterKnown), letter(driveLetter) {}

  uint32_t kind = kUnknown;
  char16_t letter = 0;
};

static_assert(sizeof(VolumeInfoRecord) == 8);
