#pragma once
#include <cstdint>

#include "portable/CDynArray.h"

class IRecorder;

// The host's list of target drives handed to the prepare; the generator uses a drive only when
// the list holds exactly one. A flag word of 0 lets a dual-layer write-once DVD be written with
// layer jumps even when the drive does not report the capability.
class RecorderList : public CDynArray<IRecorder*> {
 public:
  uint32_t flagWord = 0;
};
