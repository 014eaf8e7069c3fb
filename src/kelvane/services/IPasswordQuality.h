#pragma once
#include <cstdint>

namespace KVLDRMServices {

class IPasswordQuality {
 public:
  virtual ~IPasswordQuality() = default;
  // Rates a zero-terminated UTF-16 password: quality from 0 to 1 and level 0, 1 or 2. 0, with
  // the outputs untouched, for a null or empty password.
  virtual int RatePassword(const char16_t* password, double* quality, uint32_t* level, int32_t longPassword) = 0;
  virtual int GetLevelThreshold(uint32_t level, double* threshold) = 0;
};

}  // namespace KVLDRMServices
