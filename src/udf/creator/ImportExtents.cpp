#include "udf/creator/ImportExtents.h"

#include <algorithm>

#include "udf/descriptors/RemainingExtentLength.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CImportedExtent.h"
#include "udf/model/udf_exception.h"
#include "udfgen/CFileItem.h"
#include "udfgen/RecordedExtentsExtension.h"

namespace udf {

namespace {

constexpr const wchar_t* kSourceFile = L"ImportExtents";
constexpr int32_t kLackOfCapacity = -4;
constexpr int kRecordedExtent = 0;
constexpr int64_t kNoSector = 0x00FFFFFFFFFFFFFF;
// Block numbers of a partition are 32 bits wide.
constexpr int64_t kAddressableSectors = int64_t{1} << 32;

int64_t BlocksOf(int64_t length, int64_t blockSize) { return (length + blockSize - 1) / blockSize; }

void RequireWithinMedium(int64_t endSector, int64_t capacity) {
  if (endSector > kAddressableSectors || (capacity > 0 && endSector > capacity)) {
    RaiseTeskerError(kSourceFile, __LINE__, kLackOfCapacity);
  }
}

// Cuts one recorded run into extents that an allocation descriptor can hold. A run no partition
// can address is refused before it is cut into more pieces than any medium holds.
void NoteRun(CFSStructureFE* entry, int64_t start, int64_t length, int64_t blockSize,
             std::vector<ImportedExtentRecord>& records) {
  RequireWithinMedium(start + BlocksOf(length, blockSize), -1);
  const int64_t largest = RemainingExtentLength(blockSize);
  int64_t offset = 0;
  do {
    const int64_t piece = std::min(length - offset, largest);
    records.push_back({entry, start + offset / blockSize, piece});
    offset += piece;
  } while (offset < length);
}

}  // namespace

bool ImportItemExtents(CFileItem* item, CFSStructureFE* entry,
                       std::vector<ImportedExtentRecord>& records, int64_t baseSector,
                       int64_t blockSize) {
  // The type word is the contract: the host's object is not cast by its type information.
  IVexaFileSystemExtension* extension = item->GetExtension(RecordedExtentsExtension::kType);
  auto* recorded = extension && extension->GetType() == RecordedExtentsExtension::kType
                       ? static_cast<RecordedExtentsExtension*>(extension)
                       : nullptr;
  if (!recorded) {
    NoteRun(entry, item->GetStartSector(), std::max<int64_t>(item->GetDataSize(), 0), blockSize,
            records);
    return true;
  }
  const int count = recorded->GetCount();
  for (int index = 0; index < count; ++index) {
    RecordedExtentRecord record{};
    if (recorded->GetExtent(index, &record) != 0) return false;
    // Values beyond what a medium holds cannot be real; capped, they fail the capacity check.
    const int64_t sector = static_cast<int64_t>(std::min<uint64_t>(record.sector, kAddressableSectors));
    const int64_t length = static_cast<int64_t>(
        std::min<uint64_t>(record.length, uint64_t{kAddressableSectors} * blockSize));
    NoteRun(entry, baseSector + sector, length, blockSize, records);
  }
  return true;
}

bool ImportExtents(const std::vector<std::pair<CFileItem*, CFSStructureFE*>>& pairs,
                   IPartition* partition, int64_t baseSector,
                   int64_t* lowest, int64_t* highest, int64_t blockSize, int64_t capacity) {
  std::vector<ImportedExtentRecord> records;
  for (const auto& [item, entry] : pairs) {
    if (!ImportItemExtents(item, entry, records, baseSector, blockSize)) return false;
  }
  int64_t low = kNoSector;
  int64_t high = 0;
  for (const ImportedExtentRecord& record : records) {
    low = std::min(low, record.startSector);
    high = std::max(high, record.startSector + BlocksOf(record.length, blockSize));
  }
  RequireWithinMedium(high, capacity);
  for (const ImportedExtentRecord& record : records) {
    record.entry->InsertExtentAfter(std::make_unique<CImportedExtent>(
                                        partition, record.startSector, record.length,
                                        kRecordedExtent),
                                    nullptr);
  }
  *lowest = low;
  *highest = high;
  return true;
}

}  // namespace udf
