#include "kelvane/services/CRandomNumberProvider.h"

#include <new>

#include "kelvane/services/CKVLRandomPoolCryptoPPAutoRandom.h"

CRandomNumberProvider::CRandomNumberProvider() : m_pool(CreateRandomPool()) {
  if (m_pool) m_pool->InitializePool(512);
}

CRandomNumberProvider::~CRandomNumberProvider() = default;

bool CRandomNumberProvider::GetRandomByte(uint8_t* out) {
  if (!m_pool || !out) return false;
  const int32_t one = 1;
  return m_pool->GenerateRandom(&one, out) == 1;
}

bool CRandomNumberProvider::ReportProgress(uint32_t) { return true; }

namespace KVLDRMServices {
IRandomNumberProvider* CreateRandomNumberProvider() { return new (std::nothrow) CRandomNumberProvider(); }
}  // namespace KVLDRMServices
