#pragma once
#include <cstdint>

#include "udf/model/CFSStructureUDF.h"

namespace udf {

// The application revocation block, recorded as the options hand it over.
class CFSStructureKVLARB : public CFSStructureUDF {
 public:
  // The block belongs to the caller and must outlive the structure.
  CFSStructureKVLARB(const uint8_t* block, uint32_t length, uint32_t reserved);

  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  const uint8_t* m_block;
  uint32_t m_length;
  // Kept for callers that read it back; not recorded.
  uint32_t m_reserved;
};

}  // namespace udf
