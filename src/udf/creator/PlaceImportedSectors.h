#pragma once
#include <cstdint>

class GeneratorParameters;

namespace udf {

class PhysicalPartition;
struct CreatorWalkContext;

// Gives the entries of the walk whose data lies in an earlier session their recorded extents,
// and stretches the physical partition over them so that their blocks can be named. False when
// the recorded extents cannot be read; recorded data beyond the medium raises lack of capacity.
bool PlaceImportedSectors(CreatorWalkContext& context,
                          PhysicalPartition* partition,
                          GeneratorParameters& parameters, int64_t blockSize);

}  // namespace udf
