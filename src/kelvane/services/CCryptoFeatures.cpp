#include "kelvane/services/CCryptoFeatures.h"

#include <new>

#include "kelvane/services/FastAes.h"

void CCryptoFeatures::Probe() {
  if (m_probed) return;
  uint32_t flags = 0;
  FastAes::QueryCryptoFeatures(&flags);
  m_supported = (flags & 1) ? 1 : 0;
  m_probed = 1;
}

bool CCryptoFeatures::GetAvailableFeatures(uint32_t* mask) {
  if (!mask) return false;
  Probe();
  *mask = m_supported ? kAesInstructions : 0;
  return true;
}

bool CCryptoFeatures::SetFeature(uint32_t feature, bool on) {
  if (feature != kAesInstructions) return false;
  Probe();
  if (!m_supported) return false;
  uint32_t current = 0;
  FastAes::GetCryptoFeatures(&current);
  if ((current & 1) == (on ? 1u : 0u)) return true;
  return FastAes::SetCryptoFeatures(on ? 1 : 0) == 1;
}

bool CCryptoFeatures::GetFeature(uint32_t feature, uint32_t* on) {
  if (feature != kAesInstructions || !on) return false;
  Probe();
  if (!m_supported) return false;
  uint32_t current = 0;
  FastAes::GetCryptoFeatures(&current);
  *on = current & 1;
  return true;
}

namespace KVLDRMServices {
ICryptoFeatures* CreateCryptoFeatures() { return new (std::nothrow) CCryptoFeatures(); }
}  // namespace KVLDRMServices
