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
  const uint32_t sector = item->GetStartSector();
  if (start) *start = sector;
  const int64_t size = item->GetDataSize();
  const uint64_t sectors = size > 0 ? (static_cast<uint64_t>(size) + 2047) / 2048 : 0;
  if (m_unreachableItem.empty() && uint64_t{sector} + sectors > uint64_t{kDefaultSectorLimit}) {
    const wchar_t* name = item->GetName();
    m_unreachableItem = name && *name ? name : L"(unnamed)";
  }
  return kPlacedAtStartSector;
}

// The writer's volume is its meta data, this extra data and 155 sectors more: from the start
// block on, the extra data makes it end just past the last file (by the meta data's few sectors).
uint64_t MyISOTransferItem::GetExtraDataSize() {
  if (!m_compilationForSize) return 0;
  uint64_t fileEnd = 0;
  for (CFileItem* list : {m_compilationForSize->GetDataItemListA(), m_compilationForSize->GetDataItemListB()}) {
    for (CFileItem* item = list; item; item = item->GetNext()) {
      const int64_t size = item->GetDataSize();
      const uint64_t sectors = size > 0 ? (static_cast<uint64_t>(size) + 2047) / 2048 : 0;
      fileEnd = std::max(fileEnd, uint64_t{item->GetStartSector()} + sectors);
    }
  }
  constexpr uint64_t kWriterTail = 155;
  const uint64_t reach = uint64_t{m_startBlock} + kWriterTail;
  return fileEnd > reach ? (fileEnd - reach) * 2048 : 0;
}

}  // namespace udf
