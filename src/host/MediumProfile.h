#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// A medium that the simulated recorder pretends to hold: what a blank disc of that kind would
// answer. A capacity of 0 stands for the "file" medium, which holds exactly what the image needs.
struct MediumProfile {
  std::string_view name;
  uint32_t discTypeMask;
  uint64_t capacityBlocks;
  // The drive's profile number of the medium (MMC numbering).
  uint32_t profile;
  // The disc status the drive would report: 0 empty, 3 randomly writable.
  uint32_t discStatus;
  std::string_view description;
  // The drive writes this write-once medium with pseudo-overwrite, laying every session into
  // the tracks it reserves.
  bool pseudoOverwrite = false;
};

// Every medium the host offers, the default first.
std::span<const MediumProfile> MediumProfiles();
const MediumProfile& DefaultMedium();
// Null for a name that is not in the table; names compare without case.
const MediumProfile* FindMedium(std::string_view name);
