#pragma once
#include <cstdint>

#include "kelvane/services/IKeyContribution.h"

class CKeyedRegistry;
class CSMCManager;

// Key contributions as protected containers: each holds its 16-byte secret (see
// ContentKeyDerivation.h for how the secrets are made) at the placement of a padded container
// of the manager. The manager and the registry must outlive the contributions.
namespace KVLDRMServices {

// A contribution of the given kind holding secret; null when no container can be had.
IKeyContribution* CreateKeyContribution(CSMCManager& manager, CKeyedRegistry& registry, uint32_t kind,
                                        const uint8_t secret[16]);
IKeyContribution* CreateTextKeyContribution(CSMCManager& manager, CKeyedRegistry& registry,
                                            const wchar_t* text);
// The further contribution of access mode 1 (kind 3): its secret in the keyed registry under
// (container id, 0), removed when the contribution goes, and in the container as well.
IKeyContribution* CreateFurtherKeyContribution(CSMCManager& manager, CKeyedRegistry& registry,
                                               const uint8_t secret[16]);
// Null when the block's tree has no entry on its key-bit-0 path.
IKeyContribution* CreateRevocationKeyContribution(CSMCManager& manager, CKeyedRegistry& registry,
                                                  const uint8_t* block, uint32_t length);
// Follows the key-bit-0 children from the root to the first leaf with an entry; level is 32 for a
// root leaf and one less for each step down.
bool LookUpRevocationEntry(const uint8_t* block, uint32_t length, uint8_t* level, uint8_t entry[16]);

// The secret a contribution holds: the keyed registry's 16 bytes under (container id, 0) when it
// has them, else the container's. False for a contribution of another kind of object or without a
// live container.
bool ReadContributionSecret(CSMCManager& manager, CKeyedRegistry& registry, IKeyContribution* contribution,
                            uint8_t secret[16]);
bool GetContributionCheckValue(CSMCManager& manager, CKeyedRegistry& registry, IKeyContribution* contribution,
                               uint8_t out[16]);
bool GetCombinedCheckValue(CSMCManager& manager, CKeyedRegistry& registry, IKeyContribution* contribution,
                           IKeyContribution* further, uint8_t out[16]);

}  // namespace KVLDRMServices
