#pragma once
#include <cstdint>

class IKVLRandomPoolAccess {
 public:
  virtual ~IKVLRandomPoolAccess() = default;
  // Fills *count bytes; 0 when there is no pool, the count is below 1 or the buffer is null.
  virtual int GenerateRandom(const int32_t* count, uint8_t* buffer) = 0;
};
