#include "udf/transfer/CISO9660Generator.h"

#include <algorithm>
#include <unordered_set>

#include "udf/transfer/CUDFTransferItem2.h"

CriticalSection& GetGeneratorPrepareLock() {
  static CriticalSection lock;
  return lock;
}

namespace generator_detail {

uint64_t SumOwnLengths(const TrackInfoRecord& record) {
  const uint32_t last = std::min(record.LengthCount, kMostLengthWords - 1);
  uint64_t total = 0;
  for (uint32_t word = 1; word <= last; ++word) total += record.Lengths[word];
  return total;
}

// A chain that leads back into itself is summed once round: the prepare holds the process-wide
// lock and must come back.
uint64_t SumChainLengths(CTransferItem* first) {
  uint64_t total = 0;
  std::unordered_set<CTransferItem*> seen;
  for (CTransferItem* item = first; item && seen.insert(item).second; item = item->GetNextItem()) {
    TrackInfoRecord record;
    InitTrackInfoRecord(&record);
    if (item->GetTrackInfo(&record) != 0) continue;
    for (uint32_t word = 0; word < kMostLengthWords && record.Lengths[word] != 0; ++word)
      total += record.Lengths[word];
  }
  return total;
}

}  // namespace generator_detail

template class CISO9660Generator<udf::CUDFTransferItem2>;
