#pragma once
#include <cstdint>

namespace KVLDRMServices {

class ICryptoFeatures {
 public:
  virtual ~ICryptoFeatures() = default;
  virtual bool GetAvailableFeatures(uint32_t* mask) = 0;
  virtual bool SetFeature(uint32_t feature, bool on) = 0;
  virtual bool GetFeature(uint32_t feature, uint32_t* on) = 0;
};

}  // namespace KVLDRMServices
