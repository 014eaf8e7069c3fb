#pragma once
#include <cstdint>

class GeneratorParameters;

namespace udf {

class IPositionManager;
struct CreatorResult;

// Puts the data of every file that must begin at a given block at exactly that block, and fills
// the gap in front of it with later files that fit there, so that the space is not lost. The
// files with a required start block lead the placement order, in rising order of their blocks;
// the gaps take free files in their order for as long as the next one fits. Files that found no
// gap follow the last fixed file in their old order; the extent list is reordered with the
// data region. Nothing happens without a fixed file.
//
// A required block that the data cannot reach (before the data's first block, or before the end
// of the fixed file in front, which is also what unsorted or overlapping files come to), or a
// fixed file behind a free one, is a layout fault naming the file: its data would not lie where
// its host expects it.
void PlaceFixedAddressFiles(int64_t dataStartBlock, IPositionManager* pm,
                            GeneratorParameters* parameters, CreatorResult* result);

}  // namespace udf
