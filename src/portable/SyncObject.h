#pragma once
#include <cstdint>
#include <memory>

#include "platform/KernelObject.h"

// One way to wait on a kernel object. The handle is owned and closed with the object.
class SyncObject {
 public:
  SyncObject() = default;
  SyncObject(const SyncObject&) = delete;
  SyncObject& operator=(const SyncObject&) = delete;

  // 1 when the wait ends with the object signalled, 0 for a time-out, a failed wait or no handle.
  virtual int32_t Lock(uint32_t timeoutMs);
  virtual int32_t Unlock() = 0;
  virtual ~SyncObject();

 protected:
  explicit SyncObject(std::unique_ptr<platform::KernelObject> handle);
  platform::KernelObject* Handle() const { return m_handle.get(); }

 private:
  std::unique_ptr<platform::KernelObject> m_handle;
};
