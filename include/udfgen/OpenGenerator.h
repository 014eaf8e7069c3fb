#pragma once
#include "udfgen/CGenerator.h"

// The library's one export: a new generator that the host destroys through its virtual
// destructor once it has ended every transfer; null when memory runs out.
extern "C" __attribute__((visibility("default"))) CGenerator* OpenGenerator();
