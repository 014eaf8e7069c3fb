#pragma once
#include <cstdint>

#include "udf/transfer/ISerialisationProgress.h"

class CTransferWriteItem;

namespace udf {

// The serialisation progress of a transfer: it counts the bytes that reach the host and names
// the structure being written in the transfer item, so that the host can show it.
class ITransferSerialisationProgress : public ISerialisationProgress {
 public:
  virtual void SetTransferItem(CTransferWriteItem* item) = 0;
  virtual void AddBytes(int64_t count) = 0;
  // Byte count 0, no open structure, nothing suppressed.
  virtual void Reset() = 0;
};

}  // namespace udf
