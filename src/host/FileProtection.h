#pragma once
#include <cstdint>
#include <vector>

#include "host/ProtectionRule.h"

class CHostFileItem;

// Gives every file of the data list the protection of the last rule that matches its path, so
// that the generator finds it on the item. For each rule, the number of files whose protection
// it decided: a rule that decided none is most likely a mistyped pattern.
std::vector<uint64_t> ApplyProtectionRules(CHostFileItem* firstFile, const std::vector<ProtectionRule>& rules);
