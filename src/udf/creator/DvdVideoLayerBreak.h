#pragma once
#include <cstdint>
#include <vector>

class DVDVideoAligner;
class IRecorder;

namespace udf {

class IPositionManager;
struct StructureGroup;

// Moves the DVD-Video files as one, through the padding before VIDEO_TS.IFO: on a dual-layer
// disc so that a cell that may take the layer break lies on an ECC block in the first half of
// the image, when a small shift is enough; else only so that VIDEO_TS.IFO begins on an ECC
// block (counted from the layer limit). The recorder is told the chosen break.
void ChooseDvdVideoLayerBreak(const DVDVideoAligner& aligner,
                              const std::vector<StructureGroup>& groups, IPositionManager* pm,
                              int64_t blockSize, int64_t totalCapacity, uint32_t discType,
                              IRecorder* recorder);

}  // namespace udf
