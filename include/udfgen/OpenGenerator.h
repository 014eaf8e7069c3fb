#pragma once
#include "udfgen/CGenerator.h"

// The library's one export: a new generator that the host destroys through its virtual
// destructor once it has ended every transfer; null when memory runs out. The objects the host
// hands to a prepare (compilation, recorder list) must live until the generator is aborted or
// destroyed.
extern "C" __attribute__((visibility("default"))) CGenerator* OpenGenerator();
