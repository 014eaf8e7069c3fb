/*
 * Has the recorded extents of earlier sessions read into their entries, then widens the physical
 * partition to the lowest and highest sector they reach. Without imported entries it succeeds and
 * changes nothing.
 */
#include "udf/creator/PlaceImportedSectors.h"

#include <vector>

#include "udf/creator/CreatorRefusal.h"
#include "udf/creator/CreatorWalkContext.h"
#include "udf/creator/ImportExtents.h"
#include "udf/partitions/PhysicalPartition.h"
#include "udf/settings/GeneratorParameters.h"

namespace udf {

namespace {
// The hosts' recorded sectors are absolute.
constexpr int64_t kImportBaseSector = 0;
}  // namespace

bool PlaceImportedSectors(CreatorWalkContext& context,
                          PhysicalPartition* partition,
                          GeneratorParameters& parameters, int64_t blockSize) {
  if (context.importedEntries.empty()) return true;
  const std::vector<std::pair<CFileItem*, CFSStructureFE*>> pairs(context.importedEntries.begin(),
                                                                  context.importedEntries.end());
  // Both bounds start at 0, and one that is still 0 after the import leaves its end of the
  // partition alone.
  int64_t lowest = 0;
  int64_t highest = 0;
  if (!ImportExtents(pairs, partition, kImportBaseSector, &lowest, &highest, blockSize,
                     parameters.totalCapacity)) {
    return RefuseInCreator(L"UDF creator: the extents recorded in an earlier session could not be "
                           L"read from the host.", __LINE__);
  }
  if (lowest > 0) partition->LowerStart(lowest);
  if (highest > 0) {
    partition->RaiseEnd(highest);
    // Tells the parameters that old data reaches past the start of this session: with a start of
    // 4000, a highest value of 4001 sets the flag and 4000 does not.
    if (highest > parameters.sessionStart.GetSector()) parameters.earlierDataBeyondSessionStart = true;
  }
  return true;
}

}  // namespace udf
