#include "udf/model/WriteZeros.h"

#include <algorithm>
#include <array>

#include "udf/model/IDataReceiver.h"

namespace udf {

namespace {
constexpr int64_t kZeroChunk = 2048;
}

bool WriteZeros(IDataReceiver& receiver, int64_t count) {
  static const std::array<unsigned char, kZeroChunk> zeros{};
  if (count < 0) return false;
  while (count > 0) {
    const int64_t chunk = std::min(count, kZeroChunk);
    if (!receiver.Receive(zeros.data(), chunk)) return false;
    count -= chunk;
  }
  return true;
}

}  // namespace udf
