#pragma once
#include <cstdint>

// A block of bytes that a drive reads sectors into: its capacity is fixed, the size in use is set
// by whoever fills it.
class CBuffer {
 public:
  virtual ~CBuffer() = default;
  virtual unsigned char* GetData() = 0;
  virtual uint32_t GetCapacity() const = 0;
  virtual uint32_t GetSize() const = 0;
  virtual void SetSize(uint32_t size) = 0;
};
