#pragma once
#include <cstdint>

namespace udf {

class IDataReceiver;

// Passes count zero bytes in chunks of at most 2048; stops at the first chunk refused. Nothing
// to pass (count 0 or negative) succeeds.
bool WriteZeros(IDataReceiver& receiver, int64_t count);

}  // namespace udf
