#pragma once
#include <cstdint>

namespace udf {

// The byte sink that structures write into; the stream arrives in order.
class IDataReceiver {
 public:
  virtual ~IDataReceiver() = default;
  // False stops the writer.
  virtual bool Receive(const void* data, int64_t length) = 0;
};

}  // namespace udf
