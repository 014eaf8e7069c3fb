#include "udf/bridge/MyISOTransferItem.h"

#include <algorithm>

#include "udfgen/CFileItem.h"
#include "udfgen/CFileSystemItem.h"
#include "udfgen/ICompilation.h"
#include "udfgen/RecordedExtentsExtension.h"

namespace udf {

uint32_t MyISOTransferItem::GetJolietPathTableLStart() {
  return GetPathTableMStart() + GetSectorsOf(SectorGroupKind::kPathM);
}

uint32_t MyISOTransferItem::GetDirectoryStart() {
  return GetJolietPathTableMStart() + GetSectorsOf(SectorGroupKind::kJolietPathM);
}

uint32_t MyISOTransferItem::GetJolietDirectoryStart() {
  return MyISOTransferItem::GetDirectoryStart() + GetSectorsOf(SectorGroupKind::kDirectories);
}

uint32_t MyISOTransferItem::GetMetaDataEnd() {
  return MyISOTransferItem::GetJolietDirectoryStart() + GetSectorsOf(SectorGroupKind::kJolietDirectories);
}

// Before the UDF layout has reported the items every start is still 0; the directory records
// written then are rewritten when the bridge is prepared again at fixation. An item kept from an
// earlier session is not told a sector: its data begins at its first recorded extent.
int MyISOTransferItem::GetItemDataState(CFileItem* item, uint32_t* start) {
  uint32_t sector = item->GetStartSector();
  RecordedDataStart(item, &sector);
  if (start) *start = sector;
  return kPlacedAtStartSector;
}

namespace {
uint64_t SectorsOf(CFileItem* item) {
  const int64_t size = item->GetDataSize();
  return size > 0 ? (static_cast<uint64_t>(size) + 2047) / 2048 : 0;
}

void PutBothEndian32(uint8_t* field, uint32_t value) {
  for (int index = 0; index < 4; ++index) {
    field[index] = static_cast<uint8_t>(value >> (8 * index));
    field[7 - index] = static_cast<uint8_t>(value >> (8 * index));
  }
}
}  // namespace

// The extents recorded for an item kept from an earlier session are absolute sectors. False when
// they are not one run: one ISO 9660 extent cannot describe the data then.
bool MyISOTransferItem::RecordedDataStart(CFileItem* item, uint32_t* start) {
  IVexaFileSystemExtension* extension = item->GetExtension(RecordedExtentsExtension::kType);
  if (!extension || extension->GetType() != RecordedExtentsExtension::kType) return true;
  auto* recorded = static_cast<RecordedExtentsExtension*>(extension);
  uint64_t next = 0;
  for (int index = 0; index < recorded->GetCount(); ++index) {
    RecordedExtentRecord record{};
    if (recorded->GetExtent(index, &record) != 0) return false;
    if (index == 0) {
      if (record.sector > kDefaultSectorLimit) return false;
      *start = static_cast<uint32_t>(record.sector);
    } else if (record.sector != next) {
      return false;
    }
    next = record.sector + (record.length + 2047) / 2048;
  }
  return true;
}

void MyISOTransferItem::ScanItem(CFileItem* item) {
  uint32_t start = item->GetStartSector();
  const bool oneRun = RecordedDataStart(item, &start);
  // The directory records take an item's start sector as it stands.
  if (start != item->GetStartSector()) item->SetStartSector(start);
  const uint64_t end = uint64_t{start} + SectorsOf(item);
  m_fileDataEnd = std::max(m_fileDataEnd, end);
  if (m_unreachableItem.empty() && (!oneRun || end > kDefaultSectorLimit)) {
    const wchar_t* name = item->GetName();
    m_unreachableItem = name && *name ? name : L"(unnamed)";
  }
}

void MyISOTransferItem::ScanTree(CFileSystemItem* folder, int depth) {
  // Deeper than any tree the writer takes: it refuses those itself.
  constexpr int kDeepestFolder = 1024;
  if (!folder || depth > kDeepestFolder) return;
  for (CFileSystemItem* child = folder->GetFirstChild(); child; child = folder->GetNextChild(child)) {
    if (CFileItem* file = child->GetFileItem()) {
      ScanItem(file);
    } else {
      ScanTree(child, depth + 1);
    }
  }
}

void MyISOTransferItem::ScanItems(ICompilation* compilation) {
  m_fileDataEnd = 0;
  m_unreachableItem.clear();
  if (!compilation) return;
  ScanTree(compilation->GetRootItem(), 0);
  for (CFileItem* list : {compilation->GetDataItemListA(), compilation->GetDataItemListB()}) {
    for (CFileItem* item = list; item; item = item->GetNext()) ScanItem(item);
  }
}

void MyISOTransferItem::ExtendVolumeToFileData() {
  constexpr size_t kVolumeSpaceSize = 80;
  for (SectorGroupKind kind : {SectorGroupKind::kPrimary, SectorGroupKind::kSupplementary}) {
    CSectorGroup* group = GetSectorGroupForUpdate(kind);
    if (!group || group->GetCount() == 0) continue;
    uint8_t* field = group->GetSector(0) + kVolumeSpaceSize;
    const uint32_t recorded = field[0] | field[1] << 8 | field[2] << 16 | static_cast<uint32_t>(field[3]) << 24;
    if (recorded < m_fileDataEnd) PutBothEndian32(field, static_cast<uint32_t>(m_fileDataEnd));
  }
}

}  // namespace udf
