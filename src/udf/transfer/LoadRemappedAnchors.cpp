/*
 * Pairs up to three remap structures with the medium's anchor sectors, first turning their byte
 * positions into image blocks for the map, then filling each one from the drive. Any failure goes
 * to RaiseLayoutFault, so a map is returned only when every used remap was loaded.
 */
#include "udf/transfer/LoadRemappedAnchors.h"

#include <algorithm>
#include <string>

#include "udf/creator/LayoutFault.h"
#include "udf/model/CFSStructureLJRRemapECC.h"
#include "udf/model/IPositionManager.h"

namespace udf {

namespace {
constexpr const wchar_t* kSource = L"LoadRemappedAnchors";
constexpr size_t kMostAnchors = 3;
}  // namespace

AnchorSectorMap LoadRemappedAnchors(const std::vector<IFSStructureUDF*>& remaps,
                                    int64_t sessionStart, int64_t totalCapacity,
                                    const IPositionManager& pm, int64_t blockSize,
                                    int64_t eccBlocks, IRecorder* recorder) {
  const size_t count = std::min(remaps.size(), kMostAnchors);
  std::vector<int64_t> blocks;
  for (size_t index = 0; index < count; ++index)
    blocks.push_back(pm.GetPosition(remaps[index]) / blockSize);
  AnchorSectorMap map = MapAnchorSectors(sessionStart, totalCapacity, blocks);
  // Matched to the remaps by index, so the caller's order decides which block gets which sector. A
  // capacity of 1000 gives 256, 743 and 999; with two remaps only 256 and 743 are read.
  const int64_t sectors[kMostAnchors] = {256, totalCapacity - 257, totalCapacity - 1};
  for (size_t index = 0; index < count; ++index) {
    auto* remap = dynamic_cast<CFSStructureLJRRemapECC*>(remaps[index]);
    // The next statement dereferences remap, so this call must not return.
    if (!remap) RaiseLayoutFault("a layer-jump remap is not an ECC block", kSource, __LINE__);
    if (!remap->LoadSectorsFromHost(sectors[index], eccBlocks, recorder)) {
      RaiseLayoutFault("the drive could not read the recorded ECC block at sector " +
                           std::to_string(sectors[index]) +
                           " that the layer-jump anchor remap must keep",
                       kSource, __LINE__);
    }
  }
  return map;
}

}  // namespace udf
