#pragma once
#include <cstdint>

#include "udfgen/CGenerator.h"

class ICompilation;

// The host object handed to the generator's prepare. It is a generator too: its transfer items
// are the host's own.
class IGeneratorHost : public CGenerator {
 public:
  ~IGeneratorHost() override = default;
  // Null makes the prepare fail with -1.
  virtual ICompilation* GetCompilation() = 0;
  // A host with a generator of its own whose items follow ours, or null.
  virtual IGeneratorHost* GetSecondaryHost() = 0;
  // Option 30 nonzero: prepare again with the totals.
  virtual int QueryOption(uint32_t option) = 0;
  // Nonzero: list the secondary generator's item apart instead of chaining it.
  virtual int WantsSeparateTracks() = 0;
  virtual void SetGeneratedLength(uint64_t blocks, uint32_t reserved) = 0;
};
