#include "kelvane/services/FillRandomBytes.h"

#include "kelvane/services/KernelRandom.h"

int FillRandomBytes(uint8_t* buffer, uint32_t count) {
  if (!buffer) return 0;
  return KVLDRMServices::FillFromKernel(buffer, count) ? 1 : 0;
}
