#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

namespace udf {

class IFSStructureUDF;
class IPositionManager;

// The layout report: the blocks to write, the session start and each region's sectors.
std::wostream& LayoutDump(std::wostream& stream, const std::vector<IFSStructureUDF*>& regions,
                          int64_t sessionStart, uint64_t totalBlocks, const IPositionManager& pm,
                          int64_t blockSize);

}  // namespace udf
