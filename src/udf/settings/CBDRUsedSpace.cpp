#include "udf/settings/CBDRUsedSpace.h"

#include "udfgen/IRecorder.h"

namespace {

constexpr uint32_t kRemainingBlocksCapability = 505;
constexpr uint32_t kUsedBlocksMargin = 128;

int64_t CountUsedBlocks(IRecorder* recorder) {
  uint64_t first = 0;
  uint64_t capacity = 0;
  recorder->GetCapacity(&first, &capacity);
  const auto total = static_cast<uint32_t>(capacity);
  const uint32_t remaining = recorder->QueryCapability(kRemainingBlocksCapability, 0, 0);
  if (remaining >= total) return 0;
  return int64_t{total} - remaining + kUsedBlocksMargin;
}

}  // namespace

CBDRUsedSpace::CBDRUsedSpace(IRecorder* recorder, const int64_t* base)
    : m_usedBlocks(recorder ? CountUsedBlocks(recorder) : 0), m_base(base) {}

udf::SectorAddress CBDRUsedSpace::GetNextWritableAddress() {
  return udf::SectorAddress((m_base ? *m_base : 0) + m_usedBlocks);
}
