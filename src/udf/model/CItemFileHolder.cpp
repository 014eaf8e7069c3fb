#include "udf/model/CItemFileHolder.h"

#include <cstdint>

#include "portable/PFile.h"
#include "udf/model/FileDataError.h"
#include "udfgen/CFileItem.h"

namespace udf {

CItemFileHolder::CItemFileHolder() = default;

CItemFileHolder::~CItemFileHolder() = default;

PFile* CItemFileHolder::Acquire(CFileItem* item, int64_t pos, const Origin& origin) {
  if (!item) return nullptr;
  if ((GetHeldItem() != item || pos == 0) && !Open(item, origin)) return nullptr;
  if (const uint32_t error = m_file->Seek(kSeekBegin, pos)) {
    AddFileDataError(error, origin());
    Drop();
    return nullptr;
  }
  return m_file.get();
}

void CItemFileHolder::Release(bool succeeded, int64_t rangeEnd) {
  if (!m_file) return;
  // Closing after the last range keeps no file open between items; a file that failed is
  // opened afresh by the next range rather than trusted in an unknown state.
  if (!succeeded || rangeEnd >= m_item->GetSize()) Drop();
}

bool CItemFileHolder::Open(CFileItem* item, const Origin& origin) {
  Drop();
  m_file.reset(item->OpenData());
  if (!m_file) {
    AddFileDataError(0, origin());
    return false;
  }
  m_item = item;
  CheckSize(origin);
  return true;
}

// A file that changed since the layout was made no longer fills the space the layout gave it.
void CItemFileHolder::CheckSize(const Origin& origin) {
  uint64_t size = 0;
  if (m_file->GetSize(&size) != 0 || size > static_cast<uint64_t>(INT64_MAX)) return;
  if (static_cast<int64_t>(size) != m_item->GetSize()) AddFileDataError(m_file->GetLastError(), origin());
}

void CItemFileHolder::Drop() {
  if (m_file) m_file->Close();
  m_file.reset();
  m_item = nullptr;
}

}  // namespace udf
