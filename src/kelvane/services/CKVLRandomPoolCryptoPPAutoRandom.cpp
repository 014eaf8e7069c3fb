#include "kelvane/services/CKVLRandomPoolCryptoPPAutoRandom.h"

#include <new>

int CKVLRandomPoolCryptoPPAutoRandom::InitializePool(uint32_t) {
  m_pool.reset();
  try {
    m_pool = std::make_unique<CryptoPP::AutoSeededRandomPool>(false, 32);
  } catch (const std::exception&) {
    m_pool.reset();
  }
  return 1;
}

int CKVLRandomPoolCryptoPPAutoRandom::GenerateRandom(const int32_t* count, uint8_t* buffer) {
  if (!m_pool || !count || *count < 1 || !buffer) return 0;
  try {
    m_pool->GenerateBlock(buffer, static_cast<size_t>(*count));
  } catch (const std::exception&) {
    return 0;
  }
  return 1;
}

IKVLRandomPool* CreateRandomPool() { return new (std::nothrow) CKVLRandomPoolCryptoPPAutoRandom(); }
