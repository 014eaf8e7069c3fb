#pragma once
#include "udf/partitions/SectorAddress.h"

namespace udf {

// Where the next session of the medium may begin, asked when the multisession information is
// written, not when the parameters are read.
class IFakedNextWritableAddress {
 public:
  virtual ~IFakedNextWritableAddress() = default;
  virtual SectorAddress GetNextWritableAddress() = 0;
};

}  // namespace udf
