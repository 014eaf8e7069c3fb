#include "portable/CriticalSection.h"

int32_t CriticalSection::Lock(uint32_t) {
  m_mutex.lock();
  return 1;
}

int32_t CriticalSection::Unlock() {
  m_mutex.unlock();
  return 1;
}
