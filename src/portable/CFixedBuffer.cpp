#include "portable/CFixedBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Spare bytes behind the capacity, so that a drive read that runs a little long stays inside
// the storage.
constexpr uint64_t kSlackBytes = 64;
constexpr uint32_t kCreatedAlignment = 64;

}  // namespace

CFixedBuffer::CFixedBuffer(uint32_t size, bool zeroFill, uint32_t alignment) {
  Allocate(size, alignment);
  if (zeroFill) ZeroFill();
}

CFixedBuffer::~CFixedBuffer() { Release(); }

void CFixedBuffer::Allocate(uint32_t size, uint32_t alignment) {
  Release();
  m_size = size;
  uint64_t capacity = (uint64_t{size} + 3) & ~uint64_t{3};
  uint64_t boundary = std::max(alignment, 1u);
  if (capacity > std::numeric_limits<uint32_t>::max()) return;
  m_storage = new (std::nothrow) unsigned char[capacity + boundary + kSlackBytes];
  if (!m_storage) return;
  auto address = reinterpret_cast<uintptr_t>(m_storage);
  m_data = m_storage + ((address + boundary - 1) / boundary * boundary - address);
  m_capacity = static_cast<uint32_t>(capacity);
}

void CFixedBuffer::ZeroFill() {
  if (m_data) std::memset(m_data, 0, m_capacity);
}

void CFixedBuffer::Release() {
  delete[] m_storage;
  m_storage = nullptr;
  m_data = nullptr;
  m_capacity = 0;
}

std::unique_ptr<CFixedBuffer> CreateFixedBuffer(uint32_t size) {
  return std::unique_ptr<CFixedBuffer>(
      new (std::nothrow) CFixedBuffer(size, false, kCreatedAlignment));
}
