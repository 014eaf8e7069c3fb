#include "udfgen/OpenGenerator.h"

#include "udf/transfer/CISO9660Generator.h"
#include "udf/transfer/CUDFTransferItem2.h"

// No exception may leave the library: the host sees return values only.
extern "C" CGenerator* OpenGenerator() {
  try {
    return new CISO9660Generator<udf::CUDFTransferItem2>();
  } catch (...) {
    return nullptr;
  }
}
