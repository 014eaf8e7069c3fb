#pragma once
#include <cstdint>

class GeneratorParameters;

namespace udf {

// What a layout was made for: the disc-type mask the prepare used, its parameters (null when no
// layout is held) and whether the technology's state exists.
struct PreparedMedium {
  uint32_t discTypeMask = 0;
  const GeneratorParameters* parameters = nullptr;
  bool technology = false;
};

// True when the layout made for prepared no longer fits a medium of newMask whose session starts
// at sessionStart and holds capacity sectors, so that the host must prepare the image again.
// Without a layout there is nothing that could stop fitting.
bool NeedsNewLayout(const PreparedMedium& prepared, uint32_t newMask, uint32_t sessionStart,
                    uint32_t capacity);

}  // namespace udf
