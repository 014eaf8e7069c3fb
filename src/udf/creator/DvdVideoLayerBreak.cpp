#include "udf/creator/DvdVideoLayerBreak.h"

#include "udf/creator/DVDVideoAligner.h"
#include "udf/creator/StructureGroup.h"
#include "udf/model/BoundaryPadding.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/PadToAddress.h"
#include "udf/model/StructureBlocks.h"
#include "udf/settings/ParameterRules.h"
#include "udfgen/IRecorder.h"
#include "vexaerr/DiscMediaType.h"

namespace udf {

namespace {

// The recorder's option for the last block of the first layer.
constexpr uint32_t kLayerBreakOption = 280;

struct LayerBreak {
  int64_t block = -1;
  int64_t pad = 0;
};

LayerBreak BestCandidate(const std::vector<int64_t>& candidates, int64_t start, int64_t total,
                         int64_t ecc, int64_t capacity) {
  LayerBreak best;
  for (const int64_t candidate : candidates) {
    const int64_t position = candidate + start;
    int64_t pad = total > 2 * position ? total - 2 * position : 0;
    if ((position + pad) % ecc != 0) pad += ecc - (position + pad) % ecc;
    if (pad + total > capacity || 2 * (position + pad) > capacity) continue;
    if (best.block == -1 || position + pad < best.block) best = {position + pad, pad};
  }
  return best;
}

}  // namespace

void ChooseDvdVideoLayerBreak(const DVDVideoAligner& aligner,
                              const std::vector<StructureGroup>& groups, IPositionManager* pm,
                              int64_t blockSize, int64_t totalCapacity, uint32_t discType,
                              IRecorder* recorder) {
  CFSStructureCompositeP* first = aligner.FirstPadding();
  if (!first) return;
  const int64_t start = GetStructureBlock(*first, *pm, blockSize);
  const int64_t ecc = EccBlockLength(discType);
  LayerBreak best;
  bool shifted = false;
  if (!aligner.LayerBreakCandidates().empty()) {
    const int64_t total = CountStructureGroupBlocks(groups, *pm, blockSize);
    best = BestCandidate(aligner.LayerBreakCandidates(), start, total, ecc, totalCapacity);
    shifted = best.pad > 0 && best.pad < total / 10;
  }
  if (shifted) {
    first->Add(new CFSStructurePad(new PadToAddress((start + best.pad) * blockSize)));
  } else {
    first->Add(new CFSStructurePad(
        new BoundaryPadding(ecc * blockSize, aligner.LayerLimit() * blockSize)));
  }
  if (best.block > 0 && best.block % ecc == 0 &&
      2 * best.block >= CountStructureGroupBlocks(groups, *pm, blockSize) &&
      2 * best.block <= totalCapacity && recorder && discType == kMediumDvdPlusRDl) {
    recorder->SetOption(kLayerBreakOption, static_cast<uint32_t>(best.block - 1));
  }
}

}  // namespace udf
