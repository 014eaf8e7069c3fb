#include "udf/creator/FileDataPlacement.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kelvane/CFSStructureKVLFileExtent.h"
#include "kelvane/CKVLState.h"
#include "udf/model/CDummyDataSource.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/model/CFSStructureSpaceBitmap.h"
#include "udf/model/CFSStructureVMSInfo.h"
#include "udf/model/CFileItemDataSource.h"
#include "portable/CTextError.h"
#include "udf/creator/CreatorLayoutRules.h"
#include "udf/creator/DVDVideoAligner.h"
#include "udf/creator/CreatorPaddings.h"
#include "udf/creator/CreatorRefusal.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/descriptors/RemainingExtentLength.h"
#include "udfgen/CFileItem.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr int kRecordedExtent = 0;
constexpr int kAllocatedNotRecorded = 1;
constexpr uint32_t kLargestAccessMode = 3;

bool RefuseItem(CFileItem* item, const std::wstring& problem, int32_t line) {
  return RefuseInCreator(L"UDF creator: the data item " + QuoteItemName(item->GetName()) + L" " +
                             problem + L".",
                         line);
}

bool IsRealTimeMode(const CreatorLayoutRules& rules) {
  return rules.specialMode == kModeBD_VIDEO || rules.specialMode == kModeBD_VIDEO_BDR_LOW;
}

bool IsRealTimeEntry(const FileDataScope& scope, const CFSStructureFE* entry) {
  return entry->IsRealTimeFile() && IsRealTimeMode(*scope.rules);
}

int64_t EccBlockBytes(const CreatorLayoutRules& rules) {
  return rules.eccBlockLength * rules.blockSize;
}

void MarkFree(const FileDataScope& scope, const IFSStructureUDF* structure) {
  if (scope.unallocatedSpaceBitmap) scope.unallocatedSpaceBitmap->AddFreeStructure(structure);
}

// Real-time files begin on an ECC block.
void AddRealTimeAlignment(const FileDataScope& scope) {
  auto* alignment = new CFSStructureCompositeP(scope.tree, L"Padding before real time file",
                                               scope.physicalPartition,
                                               scope.serialisationProgress);
  AddBoundaryPadding(*alignment, EccBlockBytes(*scope.rules));
  scope.data->Add(alignment);
  MarkFree(scope, alignment);
}

// A negative size would make no sense of the extents; a size beyond the whole medium can never
// be written, and is better refused here than found out by the host at the end.
bool HasPlaceableSize(const FileDataScope& scope, CFileItem* item) {
  const int64_t size = item->GetDataSize();
  if (size < 0) return RefuseItem(item, L"has a negative size", __LINE__);
  const int64_t capacity = scope.parameters->totalCapacity;
  if (capacity > 0 && size / scope.rules->blockSize >= capacity) {
    return RefuseItem(item, L"does not fit on the medium", __LINE__);
  }
  return true;
}

// The padding that puts a DVD-Video file where its information files say. A file that cannot
// lie there fails the image: a disc whose files are elsewhere would not play.
bool AlignDvdVideoFile(const FileDataScope& scope, CFileItem* item) {
  std::wstring log;
  CFSStructureCompositeP* alignment =
      scope.aligner->Align(item, scope.physicalPartition, scope.tree, scope.serialisationProgress,
                           scope.rules->blockSize, &log);
  if (scope.alignmentLog) *scope.alignmentLog += log;
  if (alignment) {
    scope.data->Add(alignment);
    MarkFree(scope, alignment);
  }
  if (scope.aligner->Refusal().empty()) return true;
  return RefuseInCreator(L"UDF creator: the DVD-Video file " + QuoteItemName(item->GetName()) +
                             L" cannot be placed where the information files say: " +
                             scope.aligner->Refusal(),
                         __LINE__);
}

// Hosts tell the alignment log apart by its source and line, as they always have.
void ReportAlignmentLog(const std::wstring& log) {
  if (log.empty()) return;
  constexpr int32_t kLogLine = 1048;
  constexpr uint32_t kHidden = 1;
  constexpr uint32_t kNotFatal = 0;
  constexpr uint32_t kLogIconResource = 32513;
  ERRAdd(CTextError(log.c_str(), L"UDFCreator", kLogLine, kHidden, nullptr, kNotFatal,
                    kLogIconResource));
}

// One mark per entry of the list, in its order, and one for the rollback file, which has none.
struct PlacedItems {
  std::vector<bool> entries;
  bool rollbackFile = false;
};

// A chain that comes back to an item would never end, and an item placed twice would give its
// entry its data twice.
// Mark is a bool or a bit of the entries' marks.
template <class Mark>
bool MarkPlaced(Mark&& mark, CFileItem* item) {
  if (mark) return RefuseItem(item, L"is listed twice", __LINE__);
  mark = true;
  return true;
}

bool PlaceItem(const FileDataScope& scope, CFileItem* item, PlacedItems& placed) {
  const size_t found = scope.newEntries->Find(item);
  if (found == NewEntryList::kNone && item == scope.parameters->vmsRollbackFile) {
    if (!MarkPlaced(placed.rollbackFile, item) || !HasPlaceableSize(scope, item)) return false;
    PlaceRollbackFileData(scope, item);
    return true;
  }
  if (found == NewEntryList::kNone) {
    return RefuseItem(item, L"is in no directory of the compilation", __LINE__);
  }
  if (!MarkPlaced(placed.entries[found], item) || !HasPlaceableSize(scope, item)) return false;
  CFSStructureFE* entry = scope.newEntries->At(found).second;
  if (scope.aligner) {
    if (!AlignDvdVideoFile(scope, item)) return false;
  } else if (IsRealTimeEntry(scope, entry)) {
    AddRealTimeAlignment(scope);
  }
  return AddFileDataExtents(scope, item, entry);
}

// An item of the walk left out of both lists would read as an empty file. Of several, the one
// at the lowest address, the first in the list's order, is named.
bool EveryItemPlaced(const FileDataScope& scope, const PlacedItems& placed) {
  for (size_t place = 0; place < scope.newEntries->Size(); ++place) {
    CFileItem* item = scope.newEntries->At(place).first;
    if (!placed.entries[place] && item->GetDataSize() != 0) {
      return RefuseItem(item, L"is in no data list, so its data would be lost", __LINE__);
    }
  }
  return true;
}

bool PlaceFileData(const FileDataScope& scope, CFileItem* list, PlacedItems& placed) {
  for (CFileItem* item = list; item; item = item->GetNext()) {
    if (!PlaceItem(scope, item, placed)) return false;
  }
  return true;
}

struct FileProtection {
  uint8_t digest = 0;
  uint8_t password = 0;
  uint8_t accessMode = 0;
  bool Any() const { return digest || password || accessMode; }
};

FileProtection ProtectionOf(const FileDataScope& scope, CFileItem* item) {
  FileProtection protection;
  if (!scope.technology) return protection;
  protection.digest = scope.technology->GetOptions().allFilesDigest || item->GetKVLDigestFlag()
                          ? 1
                          : 0;
  protection.password = item->GetKVLKeyFlag() ? 1 : 0;
  protection.accessMode = static_cast<uint8_t>(item->GetKVLMode() & 0x03);
  return protection;
}

void AddRealTimeFill(const FileDataScope& scope, CFSStructureFE* entry, int64_t size) {
  const int64_t eccBytes = EccBlockBytes(*scope.rules);
  const int64_t fillBlocks = (eccBytes - size % eccBytes) / scope.rules->blockSize;
  if (fillBlocks <= 0) return;
  scope.data->Add(new CFSStructureFileExtent(
      scope.physicalPartition,
      std::make_unique<CDummyDataSource>(fillBlocks * scope.rules->blockSize), entry,
      kAllocatedNotRecorded, nullptr));
}

}  // namespace

bool PlaceAllFileData(const FileDataScope& scope, CFileItem* listA, CFileItem* listB) {
  PlacedItems placed;
  placed.entries.assign(scope.newEntries->Size(), false);
  std::wstring log;
  FileDataScope logging = scope;
  logging.alignmentLog = &log;
  const bool complete = PlaceFileData(logging, listB, placed) &&
                        PlaceFileData(logging, listA, placed) && EveryItemPlaced(logging, placed);
  ReportAlignmentLog(log);
  return complete;
}

bool AddFileDataExtents(const FileDataScope& scope, CFileItem* item, CFSStructureFE* entry) {
  const int64_t size = item->GetDataSize();
  const int64_t blockSize = scope.rules->blockSize;
  // The table keeps two bits of it: a larger mode would be recorded as another one.
  if (scope.technology && item->GetKVLMode() > kLargestAccessMode) {
    return RefuseItem(item, L"has an access mode other than 0 to 3", __LINE__);
  }
  const FileProtection protection = ProtectionOf(scope, item);
  int64_t offset = 0;
  do {
    const int64_t length = std::min(size - offset, RemainingExtentLength(blockSize));
    auto source =
        std::make_unique<CFileItemDataSource>(item, offset, offset + length, scope.fileHolder);
    CFSStructureFileExtent* extent = nullptr;
    if (protection.Any()) {
      auto* protectedExtent = new CFSStructureKVLFileExtent(
          scope.physicalPartition, std::move(source), entry, kRecordedExtent, protection.digest,
          protection.password, protection.accessMode);
      extent = protectedExtent;
      if (!scope.technology->AddFileEntry(protectedExtent, scope.tree, scope.serialisationProgress)) {
        delete protectedExtent;
        return RefuseItem(item, L"cannot be recorded in the protected file table", __LINE__);
      }
    } else {
      extent = new CFSStructureFileExtent(scope.physicalPartition, std::move(source), entry,
                                          kRecordedExtent, nullptr);
    }
    // The multisession information names the file by its first extent alone.
    if (item == scope.parameters->msInfoFile) extent->SetSplittable(false);
    scope.data->Add(extent);
    scope.extents->emplace_back(item, extent);
    offset += length;
  } while (offset < size);
  AddBoundaryPadding(*scope.data, blockSize);
  if (IsRealTimeEntry(scope, entry)) AddRealTimeFill(scope, entry, size);
  return true;
}

void PlaceRollbackFileData(const FileDataScope& scope, CFileItem* item) {
  auto* extent = new CFSStructureFileExtent(
      scope.physicalPartition,
      std::make_unique<CFileItemDataSource>(item, 0, item->GetDataSize(), scope.fileHolder),
      nullptr, kRecordedExtent, nullptr);
  // The multisession information refers to the data by its start: it stays in one piece.
  extent->SetSplittable(false);
  if (scope.multisessionInfo) scope.multisessionInfo->SetReferencedExtent(extent);
  scope.data->Add(extent);
  AddBoundaryPadding(*scope.data, scope.rules->blockSize);
}

}  // namespace udf
