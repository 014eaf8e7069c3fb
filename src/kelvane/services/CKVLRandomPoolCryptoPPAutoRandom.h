#pragma once
#include <memory>

#include <cryptopp/osrng.h>

#include "kelvane/services/IKVLRandomPool.h"

// The services' random pool: a pool that the kernel's random source seeds.
class CKVLRandomPoolCryptoPPAutoRandom : public IKVLRandomPool {
 public:
  CKVLRandomPoolCryptoPPAutoRandom() = default;
  ~CKVLRandomPoolCryptoPPAutoRandom() override = default;

  // Replaces any pool by a new one with a 32-byte seed; the pool stays absent when the kernel
  // gives no seed, so that every later draw fails instead of answering unseeded bytes.
  int InitializePool(uint32_t unused) override;
  int GenerateRandom(const int32_t* count, uint8_t* buffer) override;

 private:
  std::unique_ptr<CryptoPP::AutoSeededRandomPool> m_pool;
};

// Null when the pool object cannot be allocated.
IKVLRandomPool* CreateRandomPool();
