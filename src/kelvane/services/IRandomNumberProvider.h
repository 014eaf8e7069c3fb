#pragma once
#include <cstdint>

namespace KVLDRMServices {

class IRandomNumberProvider {
 public:
  virtual ~IRandomNumberProvider() = default;
  // False asks the caller to stop.
  virtual bool GetRandomByte(uint8_t* out) = 0;
  // False asks the caller to stop.
  virtual bool ReportProgress(uint32_t percent) = 0;
};

}  // namespace KVLDRMServices
