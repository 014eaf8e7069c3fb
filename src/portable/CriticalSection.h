#pragma once
#include <mutex>

#include "portable/SyncObject.h"

// A lock that its owning thread may take again; it has no handle, and Lock waits without limit
// whatever time-out it is given.
class CriticalSection : public SyncObject {
 public:
  CriticalSection() = default;
  ~CriticalSection() override = default;

  int32_t Lock(uint32_t timeoutMs) override;
  int32_t Unlock() override;

 private:
  std::recursive_mutex m_mutex;
};
