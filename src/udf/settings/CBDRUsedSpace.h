#pragma once
#include <cstdint>

#include "udf/settings/IFakedNextWritableAddress.h"

class IRecorder;

// The next writable address on a write-once BD: the image's own blocks, read at each call because
// the layout grows after the parameters are read, plus the blocks that the drive reported in use
// when the provider was made.
class CBDRUsedSpace : public udf::IFakedNextWritableAddress {
 public:
  // base is the UDF item's total block count; it is read at every call and not owned.
  CBDRUsedSpace(IRecorder* recorder, const int64_t* base);

  udf::SectorAddress GetNextWritableAddress() override;
  int64_t GetUsedBlocks() const { return m_usedBlocks; }

 private:
  int64_t m_usedBlocks = 0;
  const int64_t* m_base;
};
