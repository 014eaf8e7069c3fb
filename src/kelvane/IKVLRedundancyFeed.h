#pragma once
#include <cstdint>

namespace udf {

// Where the image's bytes go, as they are written, to compute the reliability data.
class IKVLRedundancyFeed {
 public:
  virtual ~IKVLRedundancyFeed() = default;
  virtual bool AddData(const void* data, uint64_t length) = 0;
};

}  // namespace udf
