#pragma once
#include "portable/SyncObject.h"

// Holds a lock on an object from construction to destruction, waiting without limit. It
// unlocks only what it has locked: when the wait fails, destruction leaves the object alone.
class SingleLock {
 public:
  explicit SingleLock(SyncObject* object);
  SingleLock(const SingleLock&) = delete;
  SingleLock& operator=(const SingleLock&) = delete;
  virtual ~SingleLock();

 private:
  SyncObject* m_object = nullptr;
};
