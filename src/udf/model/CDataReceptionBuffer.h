#pragma once
#include <vector>

#include "udf/model/IDataReceiver.h"

namespace udf {

// Collects a whole structure in memory, so that a part of it can be handed on.
class CDataReceptionBuffer : public IDataReceiver {
 public:
  bool Receive(const void* data, int64_t length) override;
  const std::vector<unsigned char>& GetBuffer() const { return m_buffer; }

 private:
  std::vector<unsigned char> m_buffer;
};

}  // namespace udf
