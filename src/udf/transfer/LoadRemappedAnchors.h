#pragma once
#include <cstdint>
#include <vector>

#include "udf/partitions/AnchorSectorMap.h"

class IRecorder;

namespace udf {

class IFSStructureUDF;
class IPositionManager;

// Maps the medium's anchor sectors onto the remapped ECC blocks of a layer-jump session (their
// blocks in the image) and loads each block's recorded sectors from the drive at its sector.
// A block that cannot be loaded is a layout fault: written, it would put zeros over the disc's
// own data around the anchor.
AnchorSectorMap LoadRemappedAnchors(const std::vector<IFSStructureUDF*>& remaps,
                                    int64_t sessionStart, int64_t totalCapacity,
                                    const IPositionManager& pm, int64_t blockSize,
                                    int64_t eccBlocks, IRecorder* recorder);

}  // namespace udf
