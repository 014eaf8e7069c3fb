#pragma once
#include <cstdint>
#include <memory>

#include "portable/CBuffer.h"

// A buffer of fixed capacity whose data starts on an alignment boundary, as unbuffered drive
// reads want it. A failed allocation leaves no data and capacity 0.
class CFixedBuffer final : public CBuffer {
 public:
  CFixedBuffer(uint32_t size, bool zeroFill, uint32_t alignment);
  ~CFixedBuffer() override;
  CFixedBuffer(const CFixedBuffer&) = delete;
  CFixedBuffer& operator=(const CFixedBuffer&) = delete;

  // Replaces the storage: size bytes in use, capacity size rounded up to 4, data aligned to
  // alignment (a power of two; 0 counts as 1).
  void Allocate(uint32_t size, uint32_t alignment);
  // Zeros the whole capacity.
  void ZeroFill();

  unsigned char* GetData() override { return m_data; }
  uint32_t GetCapacity() const override { return m_capacity; }
  uint32_t GetSize() const override { return m_size; }
  // Not checked against the capacity: the size is what the filler reports.
  void SetSize(uint32_t size) override { m_size = size; }

 private:
  void Release();

  unsigned char* m_data = nullptr;
  unsigned char* m_storage = nullptr;
  uint32_t m_size = 0;
  uint32_t m_capacity = 0;
};

// A buffer of size bytes aligned to 64, not zeroed; null when it cannot be allocated.
std::unique_ptr<CFixedBuffer> CreateFixedBuffer(uint32_t size);
