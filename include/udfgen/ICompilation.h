#pragma once
#include <cstdint>

// The host's compilation: its settings and its tree of items.
class ICompilation {
 public:
  virtual ~ICompilation() = default;
  // Option 13 must be nonzero for a UDF image, 8 for an ISO 9660 one.
  virtual int QueryOption(uint32_t option) = 0;
  virtual void SetPartitionStart(uint32_t block) = 0;
  // 1 rejects the layout, 2 asks for a new one, anything else accepts it.
  virtual int CheckLayoutSize(uint64_t blocks) = 0;
  // Called when the host sets a generator option.
  virtual void OptionChanged(uint32_t option) = 0;
};
