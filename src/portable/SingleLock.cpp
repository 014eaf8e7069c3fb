#include "portable/SingleLock.h"

#include "platform/KernelObject.h"

SingleLock::SingleLock(SyncObject* object) {
  if (object && object->Lock(platform::kInfinite)) m_object = object;
}

SingleLock::~SingleLock() {
  if (m_object) m_object->Unlock();
}
