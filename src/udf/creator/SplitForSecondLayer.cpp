#include "udf/creator/SplitForSecondLayer.h"

#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/FixedPadding.h"
#include "udf/model/IPositionManager.h"
#include "udf/model/IStructureTree.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/settings/ParameterRules.h"
#include "udfgen/IRecorder.h"

namespace udf {

namespace {

constexpr uint32_t kLayerBreakProperty = 313;
constexpr uint32_t kFirstLayerMinimum = 316;
constexpr int kAnswered = 0;
constexpr int kMostRounds = 10;

int64_t FirstLayerMinimum(IRecorder* recorder, int64_t volumeStructureBlocks) {
  uint64_t value = static_cast<uint64_t>(volumeStructureBlocks);
  recorder->GetValue(kFirstLayerMinimum, &value);  // the answer itself says nothing more
  return static_cast<int64_t>(value);
}

// The bytes from the session start to the end of the first layer.
int64_t FirstLayerBytes(const LayerBreak& layerBreak, int64_t sessionStart, int64_t blockSize) {
  return (layerBreak.lastOfFirst - sessionStart + 1) * blockSize;
}

}  // namespace

bool QueryLayerBreak(IRecorder* recorder, int64_t totalBlocks, int64_t sessionStart,
                     LayerBreak* layerBreak) {
  int32_t pair[2] = {static_cast<int32_t>(static_cast<uint32_t>(totalBlocks)), 0};
  // A drive that does not support the question leaves the pair as preloaded, whose second
  // value 0 would put the second layer over the first block of the medium.
  if (!recorder || recorder->GetProperty(kLayerBreakProperty, pair) != kAnswered) return false;
  const int64_t lastOfFirst = pair[0];
  const int64_t firstOfSecond = pair[1];
  if (sessionStart > lastOfFirst || lastOfFirst >= firstOfSecond) return false;
  *layerBreak = {lastOfFirst, firstOfSecond};
  return true;
}

bool FitStructurePosition(IRecorder* recorder, int64_t a, int64_t b, int64_t blockSize,
                          int64_t sessionStart, LayerBreak* layerBreak, int64_t* gap,
                          int64_t* delta) {
  *delta = 0;
  int64_t target = FirstLayerBytes(*layerBreak, sessionStart, blockSize);
  if (a > target) return false;
  if (*gap + a == target) return *gap >= 0;
  for (int round = 0; round < kMostRounds; ++round) {
    if (*gap + a > target) {
      *delta = *gap - (target - a);
      *gap = target - a;
      return true;
    }
    *gap += 2 * (target - *gap - a);
    if (!QueryLayerBreak(recorder, (*gap + a + b) / blockSize, sessionStart, layerBreak))
      return false;
    target = FirstLayerBytes(*layerBreak, sessionStart, blockSize);
    if (a > target) return false;
    if (*gap + a == target) return *gap >= 0;
  }
  return false;
}

CFSStructureComposite* SplitForSecondLayer(CFSStructureComposite* newStructures,
                                           int64_t volumeStructureBlocks,
                                           const GeneratorParameters& parameters,
                                           IStructureTree* tree, IPositionManager* pm,
                                           ISerialisationProgress* progress, IRecorder* recorder) {
  if (!recorder) return nullptr;
  const int64_t blockSize = parameters.bytesPerSector;
  const int64_t sessionStart = parameters.sessionStart.GetSector();
  const int64_t eccBlocks = EccBlockLength(parameters.discTypeMask);
  const int64_t ecc = eccBlocks * blockSize;
  if (blockSize <= 0 || ecc <= 0) return nullptr;
  const int64_t u = pm->GetSize(newStructures);

  int64_t gap = FirstLayerMinimum(recorder, volumeStructureBlocks) * blockSize - u;
  if (gap < 0) gap = 0;
  const int64_t rest = (gap + u) % (2 * ecc);
  int64_t pad = rest != 0 ? 2 * ecc - rest : 0;
  if (sessionStart == 0 && parameters.totalCapacity % (2 * eccBlocks) != 0)
    pad = pad < ecc ? ecc : pad - ecc;
  gap += pad;

  LayerBreak layerBreak;
  if (!QueryLayerBreak(recorder, (gap + u) / blockSize, sessionStart, &layerBreak)) return nullptr;
  const int64_t splitOffset = FirstLayerBytes(layerBreak, sessionStart, blockSize) - gap;
  if (splitOffset <= 0) return nullptr;
  IFSStructureUDF* tail = newStructures->SplitAt(splitOffset, *pm, blockSize);
  if (!tail) return nullptr;

  const int64_t a = pm->GetSize(newStructures);
  const int64_t b = pm->GetSize(tail);
  int64_t delta = 0;
  if (!FitStructurePosition(recorder, a, b, blockSize, sessionStart, &layerBreak, &gap, &delta) ||
      gap < 0 || delta < 0) {
    newStructures->Add(tail);
    return nullptr;
  }
  newStructures->Add(new CFSStructurePad(new FixedPadding(gap)));
  auto* secondLayer =
      new CFSStructureComposite(tree, L"New UDF Structures (2nd Layer)", progress);
  tree->reparent(nullptr, secondLayer, layerBreak.firstOfSecond * blockSize);
  secondLayer->Add(new CFSStructurePad(new FixedPadding(delta)));
  secondLayer->Add(tail);
  return secondLayer;
}

}  // namespace udf
