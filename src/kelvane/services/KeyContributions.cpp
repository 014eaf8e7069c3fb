#include "kelvane/services/KeyContributions.h"

#include <string.h>

#include <memory>
#include <new>

#include "kelvane/services/CKVLRevocationTree.h"
#include "kelvane/services/CKeyContribution.h"
#include "kelvane/services/CKeyedRegistry.h"
#include "kelvane/services/CProtectedStore.h"
#include "kelvane/services/CSMCManager.h"
#include "kelvane/services/ContentKeyDerivation.h"
#include "kelvane/services/SecurityServices.h"

namespace KVLDRMServices {
namespace {

// Puts the secret into a new padded container at its placement and wipes the caller's copy.
IKeyContribution* HoldSecret(uint32_t kind, uint8_t secret[16]) {
  CSMCManager* manager = ContainerManager();
  CKeyedRegistry* registry = KeyedRegistry();
  IKeyContribution* result = nullptr;
  if (manager && registry) {
    uint32_t id = manager->CreatePaddedContainer(16);
    ProtectedHandle handle;
    uint32_t placement = 0;
    if (id && manager->GetHandleAndPlacement(id, &handle, &placement) &&
        CProtectedStore::Instance().Write(handle, placement, secret, 16)) {
      auto* contribution = new (std::nothrow) CKeyContribution(registry, manager);
      if (contribution) {
        contribution->SetContribution(kind, id);
        result = contribution;
      }
    }
    if (!result) manager->ReleaseContainer(id);
  }
  explicit_bzero(secret, 16);
  return result;
}

}  // namespace

IKeyContribution* CreateTextKeyContribution(const wchar_t* text) {
  uint8_t secret[16];
  TextContributionSecret(text, secret);
  return HoldSecret(CKeyContribution::kText, secret);
}

bool LookUpRevocationEntry(const uint8_t* block, uint32_t length, uint8_t* level, uint8_t entry[16]) {
  if (!block || !level || !entry) return false;
  return LookUp(block, length, 0, level, entry) == 1;
}

IKeyContribution* CreateRevocationKeyContribution(const uint8_t* block, uint32_t length) {
  uint8_t entry[16];
  uint8_t level = 0;
  if (!LookUpRevocationEntry(block, length, &level, entry)) return nullptr;
  uint8_t secret[16];
  RevocationContributionSecret(entry, level, secret);
  explicit_bzero(entry, sizeof entry);
  return HoldSecret(CKeyContribution::kRevocation, secret);
}

bool ReadContributionSecret(IKeyContribution* contribution, uint8_t secret[16]) {
  auto* access = dynamic_cast<IKeyContributionAccess*>(contribution);
  if (!access || !secret) return false;
  uint32_t kind = 0, id = 0;
  access->GetContribution(&kind, &id);
  if (id == 0) return false;
  if (kind == CKeyContribution::kFurther) {
    CKeyedRegistry* registry = KeyedRegistry();
    uint32_t length = 0;
    return registry && registry->GetValueLength(id, 0, &length) && length == 16 && registry->GetValue(id, 0, secret);
  }
  CSMCManager* manager = ContainerManager();
  ProtectedHandle handle;
  uint32_t placement = 0;
  return manager && manager->GetHandleAndPlacement(id, &handle, &placement) &&
         CProtectedStore::Instance().Read(handle, placement, secret, 16);
}

}  // namespace KVLDRMServices
