#pragma once
#include <cstdint>

namespace KVLDRMServices {

// A digest fed in pieces; the caller owns the generator and deletes it through this interface.
class IContentHashGenerator {
 public:
  virtual ~IContentHashGenerator() = default;
  virtual void Init() = 0;
  virtual void Update(const void* data, uint32_t length) = 0;
};

}  // namespace KVLDRMServices
