#pragma once
#include <cstdint>

namespace udf {

class IDataReceiver;

// Passes count zero bytes in pieces of at most 2048 bytes; stops at the first piece the receiver
// refuses. True for a count of 0 or less.
bool WriteZeros(IDataReceiver& receiver, int64_t count);

}  // namespace udf
