#pragma once
#include <cstdint>

#include "portable/SyncObject.h"

// A counting semaphore behind the SyncObject interface: Lock takes one count, Unlock gives one
// back and is refused (0) when that would pass the maximum.
class Semaphore : public SyncObject {
 public:
  Semaphore(int32_t initialCount, int32_t maximumCount);
  ~Semaphore() override = default;

  int32_t Unlock() override;
};
