#pragma once
#include <cstdint>

#include "kelvane/services/ContentKeyContributions.h"
#include "kelvane/services/IKeyContribution.h"

// The key contributions over the services' own container manager and keyed registry; null or
// false when the services are not set up.
namespace KVLDRMServices {

IKeyContribution* CreateTextKeyContribution(const wchar_t* text);
IKeyContribution* CreateRevocationKeyContribution(const uint8_t* block, uint32_t length);
IKeyContribution* CreateFurtherKeyContribution(const uint8_t secret[16]);
// The caller wipes the secret when done.
bool ReadContributionSecret(IKeyContribution* contribution, uint8_t secret[16]);

}  // namespace KVLDRMServices
