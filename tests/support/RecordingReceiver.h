#pragma once
#include <cstdint>
#include <vector>

#include "udf/model/CDataReceptionBuffer.h"

// Keeps the bytes and the length of every chunk it is offered; refuses every chunk from the
// given one on (counted from 0).
class RecordingReceiver : public udf::CDataReceptionBuffer {
 public:
  explicit RecordingReceiver(size_t refuseFrom = SIZE_MAX) : m_refuseFrom(refuseFrom) {}

  bool Receive(const void* data, int64_t length) override {
    chunks.push_back(length);
    if (chunks.size() > m_refuseFrom) return false;
    return CDataReceptionBuffer::Receive(data, length);
  }

  std::vector<int64_t> chunks;

 private:
  size_t m_refuseFrom;
};
