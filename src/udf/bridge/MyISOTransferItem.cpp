#include "udf/bridge/MyISOTransferItem.h"

#include <algorithm>

#include "udfgen/CFileItem.h"
#include "udfgen/ICompilation.h"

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
// written then are rewritten when the bridge is prepared again at fixation.
int MyISOTransferItem::GetItemDataState(CFileItem* item, uint32_t* start) {
  if (start) *start = item->GetStartSector();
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

void MyISOTransferItem::ScanItems(ICompilation* compilation) {
  m_fileDataEnd = 0;
  m_unreachableItem.clear();
  if (!compilation) return;
  for (CFileItem* list : {compilation->GetDataItemListA(), compilation->GetDataItemListB()}) {
    for (CFileItem* item = list; item; item = item->GetNext()) {
      const uint64_t end = uint64_t{item->GetStartSector()} + SectorsOf(item);
      m_fileDataEnd = std::max(m_fileDataEnd, end);
      if (m_unreachableItem.empty() && end > kDefaultSectorLimit) {
        const wchar_t* name = item->GetName();
        m_unreachableItem = name && *name ? name : L"(unnamed)";
      }
    }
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
