#pragma once
#include "udf/creator/IFixateSectors.h"

// The fixation of an image that needs nothing settled after placing: no virtual allocation
// table, no ISO 9660 bridge and no "MS Info File", which the creator does not build yet. It
// tells the host's items nothing about where their data went.
class CFixateSectors : public udf::IFixateSectors {
 public:
  bool Fixate() override;
};
