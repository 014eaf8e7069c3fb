/*
 * Hands a platform kernel semaphore to SyncObject; the cast in Unlock relies on Handle answering
 * that same object.
 */
#include "Ferrow/Semaphore.h"

#include "platform/KernelSemaphore.h"

Semaphore::Semaphore(int32_t initialCount, int32_t maximumCount)
    : SyncObject(std::make_unique<platform::KernelSemaphore>(initialCount, maximumCount)) {}

int32_t Semaphore::Unlock() {
  return static_cast<platform::KernelSemaphore*>(Handle())->Release(1) ? 1 : 0;
}
