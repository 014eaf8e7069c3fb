#include "kelvane/services/CLockedBuffer.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <utility>

CLockedBuffer::CLockedBuffer(size_t size) {
  if (size == 0) return;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t mapped = (size + page - 1) / page * page;
  void* area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) throw std::bad_alloc();
  m_data = static_cast<uint8_t*>(area);
  m_size = size;
  m_mapped = mapped;
  m_locked = mlock(area, mapped) == 0;
  madvise(area, mapped, MADV_DONTDUMP);
}

CLockedBuffer::~CLockedBuffer() { Release(); }

CLockedBuffer::CLockedBuffer(CLockedBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, 0)),
      m_locked(std::exchange(other.m_locked, false)) {}

CLockedBuffer& CLockedBuffer::operator=(CLockedBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_mapped = std::exchange(other.m_mapped, 0);
    m_locked = std::exchange(other.m_locked, false);
  }
  return *this;
}

void CLockedBuffer::Wipe() {
  if (m_data) explicit_bzero(m_data, m_size);
}

void CLockedBuffer::Release() {
  if (!m_data) return;
  explicit_bzero(m_data, m_mapped);
  if (m_locked) munlock(m_data, m_mapped);
  munmap(m_data, m_mapped);
  m_data = nullptr;
  m_size = m_mapped = 0;
  m_locked = false;
}
