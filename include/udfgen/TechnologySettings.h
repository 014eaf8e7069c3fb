#pragma once
#include <cstddef>
#include <cstdint>

// The Kelvane technology's reliability settings as ICompilation::GetTechnologySettings fills them.
struct TechnologySettings {
  uint8_t reserved0[2] = {};
  // Nonzero: reliability data is written.
  uint8_t reliabilityRequested = 0;
  uint8_t reserved3[3] = {};
  // Nonzero: reliabilityFactor holds the host's factor.
  uint8_t hasReliabilityFactor = 0;
  uint8_t reserved7 = 0;
  // The multiple of the file data that the reliability data may take.
  double reliabilityFactor = 0.0;
};

static_assert(offsetof(TechnologySettings, reliabilityRequested) == 2);
static_assert(offsetof(TechnologySettings, hasReliabilityFactor) == 6);
static_assert(offsetof(TechnologySettings, reliabilityFactor) == 8);
static_assert(sizeof(TechnologySettings) == 16);
