#pragma once
#include <cstdint>
#include <map>
#include <vector>

namespace udf {

// Sector of the medium -> block of the image.
using AnchorSectorMap = std::map<int64_t, int64_t>;

// Where a drive that remaps layer jumps finds the anchors of a session: sector 16 in the
// session's block 16, and the anchor sectors 256, capacity - 257 and capacity - 1 in the blocks
// of the remapped anchors, as many as are given (at most three). Empty without anchors.
AnchorSectorMap MapAnchorSectors(int64_t sessionStart, int64_t totalCapacity,
                                 const std::vector<int64_t>& anchorBlocks);

// The host's 1-based look-up of an entry in sector order: 0 for an index that names no entry;
// else 1, with the entry's block, except that the first two entries answer 0.
int GetAnchorTrackLength(const AnchorSectorMap& map, uint32_t index, uint32_t* length);

}  // namespace udf
