#include "kelvane/services/ContentKeyContributions.h"

#include <cstring>
#include <new>

#include "kelvane/services/CKVLRevocationTree.h"
#include "kelvane/services/CKeyContribution.h"
#include "kelvane/services/CKeyedRegistry.h"
#include "kelvane/services/CProtectedStore.h"
#include "kelvane/services/CSMCManager.h"
#include "kelvane/services/ContentKeyDerivation.h"

namespace KVLDRMServices {
namespace {

class WipedSecret {
 public:
  WipedSecret() = default;
  ~WipedSecret() { explicit_bzero(bytes, sizeof bytes); }
  WipedSecret(const WipedSecret&) = delete;
  WipedSecret& operator=(const WipedSecret&) = delete;
  uint8_t bytes[16] = {};
};

}  // namespace

IKeyContribution* CreateKeyContribution(CSMCManager& manager, CKeyedRegistry& registry, uint32_t kind,
                                        const uint8_t secret[16]) {
  if (!secret) return nullptr;
  uint32_t id = manager.CreatePaddedContainer(16);
  ProtectedHandle handle;
  uint32_t placement = 0;
  if (!id || !manager.GetHandleAndPlacement(id, &handle, &placement) ||
      !CProtectedStore::Instance().Write(handle, placement, secret, 16)) {
    manager.DestroyContainer(id);
    return nullptr;
  }
  auto* contribution = new (std::nothrow) CKeyContribution(&registry, &manager);
  if (!contribution) {
    manager.DestroyContainer(id);
    return nullptr;
  }
  contribution->SetContribution(kind, id);
  return contribution;
}

IKeyContribution* CreateTextKeyContribution(CSMCManager& manager, CKeyedRegistry& registry,
                                            const wchar_t* text) {
  if (!text) return nullptr;
  WipedSecret secret;
  TextContributionSecret(text, secret.bytes);
  return CreateKeyContribution(manager, registry, CKeyContribution::kText, secret.bytes);
}

IKeyContribution* CreateFurtherKeyContribution(CSMCManager& manager, CKeyedRegistry& registry,
                                               const uint8_t secret[16]) {
  IKeyContribution* contribution = CreateKeyContribution(manager, registry, CKeyContribution::kFurther, secret);
  if (!contribution) return nullptr;
  uint32_t kind = 0, id = 0;
  dynamic_cast<IKeyContributionAccess*>(contribution)->GetContribution(&kind, &id);
  // The container keeps a copy too, so that a registry wiped early still yields these bytes.
  if (registry.InsertValue(id, 0, 16, secret) != 1) {
    delete contribution;
    return nullptr;
  }
  return contribution;
}

bool LookUpRevocationEntry(const uint8_t* block, uint32_t length, uint8_t* level, uint8_t entry[16]) {
  if (!block || !level || !entry) return false;
  // Key 0 takes the key-bit-0 child at every step.
  return LookUp(block, length, 0, level, entry) == 1;
}

IKeyContribution* CreateRevocationKeyContribution(CSMCManager& manager, CKeyedRegistry& registry,
                                                  const uint8_t* block, uint32_t length) {
  WipedSecret entry;
  uint8_t level = 0;
  if (!LookUpRevocationEntry(block, length, &level, entry.bytes)) return nullptr;
  WipedSecret secret;
  RevocationContributionSecret(entry.bytes, level, secret.bytes);
  return CreateKeyContribution(manager, registry, CKeyContribution::kRevocation, secret.bytes);
}

bool ReadContributionSecret(CSMCManager& manager, CKeyedRegistry& registry, IKeyContribution* contribution,
                            uint8_t secret[16]) {
  auto* access = dynamic_cast<IKeyContributionAccess*>(contribution);
  if (!access || !secret) return false;
  uint32_t kind = 0, id = 0;
  access->GetContribution(&kind, &id);
  if (id == 0) return false;
  uint32_t length = 0;
  if (registry.GetValueLength(id, 0, &length) && length == 16) return registry.GetValue(id, 0, secret) == 1;
  ProtectedHandle handle;
  uint32_t placement = 0;
  return manager.GetHandleAndPlacement(id, &handle, &placement) &&
         CProtectedStore::Instance().Read(handle, placement, secret, 16);
}

bool GetContributionCheckValue(CSMCManager& manager, CKeyedRegistry& registry, IKeyContribution* contribution,
                               uint8_t out[16]) {
  WipedSecret secret;
  if (!out || !ReadContributionSecret(manager, registry, contribution, secret.bytes)) return false;
  ContributionCheckValue(secret.bytes, out);
  return true;
}

bool GetCombinedCheckValue(CSMCManager& manager, CKeyedRegistry& registry, IKeyContribution* contribution,
                           IKeyContribution* further, uint8_t out[16]) {
  WipedSecret secret, furtherSecret;
  if (!out || !ReadContributionSecret(manager, registry, contribution, secret.bytes) ||
      !ReadContributionSecret(manager, registry, further, furtherSecret.bytes))
    return false;
  CombinedCheckValue(secret.bytes, furtherSecret.bytes, out);
  return true;
}

}  // namespace KVLDRMServices
