#include "portable/SyncObject.h"

SyncObject::SyncObject(std::unique_ptr<platform::KernelObject> handle) : m_handle(std::move(handle)) {}

SyncObject::~SyncObject() = default;

int32_t SyncObject::Lock(uint32_t timeoutMs) {
  if (!m_handle) return 0;
  return m_handle->Wait(timeoutMs) == platform::WaitResult::Signalled ? 1 : 0;
}
