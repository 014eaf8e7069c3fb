#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class CFileItem;

namespace udf {

class CFSStructureFE;
class IPartition;

// One extent of data recorded in an earlier session, for the entry that refers to it.
struct ImportedExtentRecord {
  CFSStructureFE* entry;
  int64_t startSector;
  int64_t length;
};

// The recorded extents of the item, noted for its entry: those its recorded-extents extension
// lists (each sector counted from baseSector), else its size from its recorded start sector.
// Lengths that one allocation descriptor cannot hold are cut into extents of at most 2^30 - B
// bytes, one after the other; an empty item still gets one extent. False when the extension
// cannot give a record.
bool ImportItemExtents(CFileItem* item, CFSStructureFE* entry,
                       std::vector<ImportedExtentRecord>& records, int64_t baseSector,
                       int64_t blockSize);

// Gives every entry its recorded extents, in list order, and the lowest sector and the end
// sector (one past the last) they reach. False, with nothing inserted, when an item's extents
// cannot be read. Recorded data beyond the medium's capacity (capacity above 0), or beyond the
// sectors a partition can address, raises lack of capacity (-4): the earlier session cannot lie
// there, and taking it would stretch the partition past the medium.
bool ImportExtents(const std::vector<std::pair<CFileItem*, CFSStructureFE*>>& pairs,
                   IPartition* partition, int64_t baseSector,
                   int64_t* lowest, int64_t* highest, int64_t blockSize, int64_t capacity);

}  // namespace udf
