#pragma once
#include <cstdint>

#include "kelvane/services/ICryptoFeatures.h"

// Reports and switches the processor's AES instructions (feature 1, the only one).
class CCryptoFeatures : public KVLDRMServices::ICryptoFeatures {
 public:
  static constexpr uint32_t kAesInstructions = 1;

  bool GetAvailableFeatures(uint32_t* mask) override;
  bool SetFeature(uint32_t feature, bool on) override;
  bool GetFeature(uint32_t feature, uint32_t* on) override;

 private:
  void Probe();

  uint8_t m_probed = 0;
  uint8_t m_supported = 0;
};

namespace KVLDRMServices {
// Both flags clear; null when it cannot be allocated.
ICryptoFeatures* CreateCryptoFeatures();
}  // namespace KVLDRMServices
