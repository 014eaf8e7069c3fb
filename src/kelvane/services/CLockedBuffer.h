#pragma once
#include <cstddef>
#include <cstdint>

// Memory for secrets: pages of their own, kept out of swap where the system allows (mlock) and
// out of core dumps (MADV_DONTDUMP), and wiped before they are given back.
class CLockedBuffer {
 public:
  CLockedBuffer() = default;
  // Zero-filled; throws std::bad_alloc when no pages can be had. Failing to lock the pages is
  // not an error: unprivileged processes have a small lock limit.
  explicit CLockedBuffer(size_t size);
  ~CLockedBuffer();
  CLockedBuffer(CLockedBuffer&& other) noexcept;
  CLockedBuffer& operator=(CLockedBuffer&& other) noexcept;
  CLockedBuffer(const CLockedBuffer&) = delete;
  CLockedBuffer& operator=(const CLockedBuffer&) = delete;

  uint8_t* data() { return m_data; }
  const uint8_t* data() const { return m_data; }
  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  void Wipe();

 private:
  void Release();

  uint8_t* m_data = nullptr;
  size_t m_size = 0;
  size_t m_mapped = 0;
  bool m_locked = false;
};
