#pragma once
#include <cstdint>

namespace udf {

class IDataReceiver;

// Passes count zero bytes in chunks of at most 2048; stops at the first chunk refused. A count
// of 0 succeeds; a negative one fails: a caller that computed it has lost track of a length, and
// passing nothing would hide that behind a success.
bool WriteZeros(IDataReceiver& receiver, int64_t count);

}  // namespace udf
