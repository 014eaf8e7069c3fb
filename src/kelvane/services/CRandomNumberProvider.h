#pragma once
#include <memory>

#include "kelvane/services/IKVLRandomPool.h"
#include "kelvane/services/IRandomNumberProvider.h"

// Bytes from the services' own random pool.
class CRandomNumberProvider : public KVLDRMServices::IRandomNumberProvider {
 public:
  CRandomNumberProvider();
  ~CRandomNumberProvider() override;

  // False when the pool could not be made or seeded.
  bool GetRandomByte(uint8_t* out) override;
  bool ReportProgress(uint32_t percent) override;

 private:
  std::unique_ptr<IKVLRandomPool> m_pool;
};

namespace KVLDRMServices {
// Null when it cannot be allocated.
IRandomNumberProvider* CreateRandomNumberProvider();
}  // namespace KVLDRMServices
