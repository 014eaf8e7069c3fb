#pragma once
#include <memory>
#include <string>

#include "udf/creator/CreatorResult.h"
#include "udf/creator/CreatorWalkContext.h"
#include "udf/model/CItemFileHolder.h"

class CFileItem;
class DVDVideoAligner;
class GeneratorParameters;

namespace udf {

class CFSStructureCompositeP;
class CFSStructureFE;
class CFSStructureFileExtent;
class CFSStructureSpaceBitmap;
class CFSStructureVMSInfo;
class CKVLState;
class IPartition;
class ISerialisationProgress;
class IStructureTree;
struct CreatorLayoutRules;

// What the file data step works with; nothing but the file holder is owned.
struct FileDataScope {
  IStructureTree* tree = nullptr;
  // "Data": the extents and their paddings are appended to it.
  CFSStructureCompositeP* data = nullptr;
  IPartition* physicalPartition = nullptr;
  // The walk's entries of the items with new data, ordered by item.
  const NewEntryList* newEntries = nullptr;
  // Receives one pair per extent, in placement order.
  FileExtentList* extents = nullptr;
  // Alignment paddings are free space in it; may be null.
  CFSStructureSpaceBitmap* unallocatedSpaceBitmap = nullptr;
  const GeneratorParameters* parameters = nullptr;
  const CreatorLayoutRules* rules = nullptr;
  ISerialisationProgress* serialisationProgress = nullptr;
  // Shared by every file-item source of the image, so that a file cut into several extents is
  // opened once while they are written one after the other.
  CItemFileHolder::Shared fileHolder;
  // Pads the files of a VIDEO_TS folder to where its information files say; may be null.
  DVDVideoAligner* aligner = nullptr;
  // Collects the aligner's log while the lists are placed.
  std::wstring* alignmentLog = nullptr;
  // Takes the extent of the parameters' "VMS Rollback File"; may be null.
  CFSStructureVMSInfo* multisessionInfo = nullptr;
  // Records the files the host protects; null without the technology.
  CKVLState* technology = nullptr;
};

// The data of the host's list B, then of list A, into "Data". False, with an error naming the
// item, when an item has no new entry, appears twice, has a size no medium can hold, or when an
// item of the walk with data is in neither list.
bool PlaceAllFileData(const FileDataScope& scope, CFileItem* listA, CFileItem* listB);

// The item's data as extents of at most 2^30 - B bytes (one, of length 0, for an empty file),
// then a padding to a block; a real-time file is then filled up to its ECC block with allocated
// space that holds no data.
bool AddFileDataExtents(const FileDataScope& scope, CFileItem* item, CFSStructureFE* entry);

// The "VMS Rollback File": its whole data as one extent that no entry owns, which the
// multisession information refers to, then a padding to a block.
void PlaceRollbackFileData(const FileDataScope& scope, CFileItem* item);

}  // namespace udf
