#include "kelvane/redundancy/KVLRedundancyPlanning.h"

#include <cmath>

#include "kelvane/redundancy/CKVLRedundancyGenerator.h"
#include "kelvane/redundancy/CKVLRedundancyMemoryCache.h"
#include "kelvane/redundancy/CKVLRedundancyNoCache.h"
#include "kelvane/redundancy/CKVLRedundancySet.h"
#include "udf/settings/ReadTechnologySettings.h"

namespace udf {

bool ReliabilityBytesFor(int64_t dataBytes, double factor, int64_t* bytes) {
  if (!bytes || dataBytes < 0) return false;
  if (!std::isfinite(factor) || factor < 0.0 || factor > kMaximumReliabilityFactor) return false;
  const double product = std::trunc(static_cast<double>(dataBytes) * factor);
  // 2^63 is the first double beyond int64_t.
  if (product >= 9223372036854775808.0) return false;
  *bytes = static_cast<int64_t>(product);
  return true;
}

std::unique_ptr<CKVLRedundancyWriteMode> ChooseRedundancyWriteMode(
    const IKVLRedundancyGenerator* generator, uint64_t packetSize, uint64_t blockSize,
    const IPositionManager* pm, CKVLState* state, uint64_t freeTempBytes,
    const KVLFileCacheLimits& limits) {
  if (!generator || packetSize == 0) return nullptr;
  const uint64_t packets = generator->GetDataPacketCount();
  if (packets == 0 || packets > UINT64_MAX / packetSize) return nullptr;
  const uint64_t needed = packets * packetSize;
  if (generator->GetMode() == IKVLRedundancyGenerator::kModeParity) {
    if (needed < kMemoryCacheLimit) {
      return std::make_unique<CKVLRedundancyMemoryCache>(generator, packetSize);
    }
    if (needed < kFileCacheLimit && needed <= freeTempBytes) {
      return std::make_unique<CKVLRedundancyFileCache>(generator, packetSize, state, limits);
    }
  }
  return std::make_unique<CKVLRedundancyNoCache>(generator, packetSize, blockSize, pm);
}

bool AddRedundancyEntry(CKVLRedundancySet& set, int64_t sessionStart, int64_t protectedEnd,
                        int64_t available, uint64_t blockSize, const IPositionManager* pm,
                        ISerialisationProgress* progress, CKVLState* state,
                        uint64_t freeTempBytes, const KVLFileCacheLimits& limits) {
  const auto packetSize = static_cast<int64_t>(set.GetPacketSize());
  if (packetSize <= 0 || sessionStart < 0) return false;
  const int64_t start = (sessionStart + packetSize - 1) / packetSize * packetSize;
  if (protectedEnd <= start) return false;
  auto generator = std::make_unique<CKVLRedundancyGenerator>();
  if (!generator->Compute(start, protectedEnd - start, available, packetSize)) return false;
  auto writeMode = ChooseRedundancyWriteMode(generator.get(), set.GetPacketSize(), blockSize, pm,
                                             state, freeTempBytes, limits);
  if (!writeMode) return false;
  return set.AddEntry(std::move(generator), std::move(writeMode), progress, blockSize);
}

}  // namespace udf
