#pragma once
#include <cstdint>

#include "kelvane/services/IKeyContribution.h"

namespace KVLDRMServices {

// The contributions keep their 16-byte secrets in padded containers of the services' manager;
// the secrets themselves are made as ContentKeyDerivation.h writes down. Null when the
// services are not set up, a container cannot be had or (for the revocation block) the block
// carries no entry.
IKeyContribution* CreateTextKeyContribution(const wchar_t* text);
IKeyContribution* CreateRevocationKeyContribution(const uint8_t* block, uint32_t length);

// The entry the revocation block's tree gives for key 0, with its level (32 minus its depth).
bool LookUpRevocationEntry(const uint8_t* block, uint32_t length, uint8_t* level, uint8_t entry[16]);

// Copies a contribution's secret out of its container (or, for the further contribution, out
// of the keyed registry); the caller wipes it when done. False for an unknown contribution.
bool ReadContributionSecret(IKeyContribution* contribution, uint8_t secret[16]);

}  // namespace KVLDRMServices
