#pragma once
#include <cstdint>
#include <vector>

#include "udf/model/IDataReceiver.h"

// Keeps every byte and the length of every call; refuses from the given call on.
class CallRecordingReceiver : public udf::IDataReceiver {
 public:
  size_t refuseFromCall = SIZE_MAX;
  std::vector<int64_t> calls;
  std::vector<uint8_t> bytes;

  bool Receive(const void* data, int64_t length) override {
    if (calls.size() >= refuseFromCall) return false;
    calls.push_back(length);
    const auto* next = static_cast<const uint8_t*>(data);
    if (length > 0) bytes.insert(bytes.end(), next, next + length);
    return true;
  }
};
