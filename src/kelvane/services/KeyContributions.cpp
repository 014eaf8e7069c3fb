#include "kelvane/services/KeyContributions.h"

#include "kelvane/services/SecurityServices.h"

namespace KVLDRMServices {

IKeyContribution* CreateTextKeyContribution(const wchar_t* text) {
  CSMCManager* manager = ContainerManager();
  CKeyedRegistry* registry = KeyedRegistry();
  return manager && registry ? CreateTextKeyContribution(*manager, *registry, text) : nullptr;
}

IKeyContribution* CreateRevocationKeyContribution(const uint8_t* block, uint32_t length) {
  CSMCManager* manager = ContainerManager();
  CKeyedRegistry* registry = KeyedRegistry();
  return manager && registry ? CreateRevocationKeyContribution(*manager, *registry, block, length) : nullptr;
}

IKeyContribution* CreateFurtherKeyContribution(const uint8_t secret[16]) {
  CSMCManager* manager = ContainerManager();
  CKeyedRegistry* registry = KeyedRegistry();
  return manager && registry ? CreateFurtherKeyContribution(*manager, *registry, secret) : nullptr;
}

bool ReadContributionSecret(IKeyContribution* contribution, uint8_t secret[16]) {
  CSMCManager* manager = ContainerManager();
  CKeyedRegistry* registry = KeyedRegistry();
  return manager && registry && ReadContributionSecret(*manager, *registry, contribution, secret);
}

}  // namespace KVLDRMServices
