#pragma once
#include <cstdint>

class GeneratorParameters;
class IRecorder;

namespace udf {

class CFSStructureComposite;
class IPositionManager;
class ISerialisationProgress;
class IStructureTree;

// What the drive names for a layer-jump medium holding a given number of blocks: the last block
// of the first layer and the first block of the second. Taken only when the drive answers and
// the session start <= lastOfFirst < firstOfSecond; any other answer (a drive that does not
// support the question among them) is no layer break.
struct LayerBreak {
  int64_t lastOfFirst = 0;
  int64_t firstOfSecond = 0;
};
bool QueryLayerBreak(IRecorder* recorder, int64_t totalBlocks, int64_t sessionStart,
                     LayerBreak* layerBreak);

// Moves the gap and the second layer's first padding so that the first layer ends exactly at its
// last block, for a first part of a bytes and a second one of b bytes. False when no agreement
// is found within ten rounds, when the drive stops answering, or when the first part alone does
// not fit the first layer (a gap below zero would overlap the two parts).
bool FitStructurePosition(IRecorder* recorder, int64_t a, int64_t b, int64_t blockSize,
                          int64_t sessionStart, LayerBreak* layerBreak, int64_t* gap,
                          int64_t* delta);

// Divides "New UDF Structures" at the layer break of a layer-jump medium: the first part ends
// with a gap padding at the last block of the first layer, the rest moves to a new composite
// "New UDF Structures (2nd Layer)" at the first block of the second layer, which it answers.
// Null, with the structures whole, when there is no recorder, no valid layer break, nothing to
// split off or no agreement on the positions.
CFSStructureComposite* SplitForSecondLayer(CFSStructureComposite* newStructures,
                                           int64_t volumeStructureBlocks,
                                           const GeneratorParameters& parameters,
                                           IStructureTree* tree, IPositionManager* pm,
                                           ISerialisationProgress* progress, IRecorder* recorder);

}  // namespace udf
