#pragma once
#include <cstdint>

#include "kelvane/services/IContentHashGenerator.h"

namespace KVLDRMServices {

class IContentHashGeneratorAESHash : public IContentHashGenerator {
 public:
  // False, with nothing written, when out is null or nothing was fed since the last Init.
  virtual bool Final(uint8_t out[16]) = 0;
};

}  // namespace KVLDRMServices
