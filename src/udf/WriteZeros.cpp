#include "udf/WriteZeros.h"

#include <algorithm>

#include "udf/IDataReceiver.h"

namespace udf {

namespace {

constexpr int64_t kZeroPiece = 2048;

}  // namespace

bool WriteZeros(IDataReceiver& receiver, int64_t count) {
  static constexpr unsigned char kZeros[kZeroPiece] = {};
  for (int64_t remaining = count; remaining > 0;) {
    const int64_t piece = std::min(remaining, kZeroPiece);
    if (!receiver.Receive(kZeros, piece)) return false;
    remaining -= piece;
  }
  return true;
}

}  // namespace udf
