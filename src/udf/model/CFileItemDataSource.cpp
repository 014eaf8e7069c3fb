/*
 * Serves a byte range of a host item as file data. WriteRange turns an offset within the range
 * into a position in the item, borrows the open file from the holder, pumps the bytes and gives
 * the file back; WriteAll takes the same path. Split divides the range between this source and a
 * new one.
 */
#include "udf/model/CFileItemDataSource.h"

#include "Ferrow/CStrollingString.h"
#include "udf/model/DataSourceRange.h"
#include "udf/model/FilePumps.h"
#include "udfgen/CFileItem.h"

namespace udf {

CFileItemDataSource::CFileItemDataSource(CFileItem* item, int64_t start, int64_t end,
                                         CItemFileHolder::Shared holder)
    : m_item(item),
      m_start(start),
      m_end(end),
      m_holder(holder ? std::move(holder) : CItemFileHolder::MakeShared()) {}

int64_t CFileItemDataSource::GetSize() const { return m_end - m_start; }

std::wstring CFileItemDataSource::GetName() const {
  const wchar_t* name = m_item ? m_item->GetName() : nullptr;
  return name ? std::wstring(name) : std::wstring();
}

std::wstring CFileItemDataSource::GetOrigin() const {
  CStrollingString path;
  if (m_item) m_item->GetPath(&path, 0);
  return path.GetText();
}

bool CFileItemDataSource::WriteRange(IDataReceiver* receiver, int64_t offset, int64_t length) {
  if (!m_item) return false;
  // An empty range succeeds before the holder is asked, so no file is opened for it.
  if (length == 0) return true;
  if (!IsRangeInside(offset, length, GetSize())) return false;
  const int64_t pos = m_start + offset;
  PFile* file = m_holder->Acquire(m_item, pos, [this] { return GetOrigin(); });
  const bool written = file && PumpFileToReceiver(file, length, receiver);
  // Also runs after a failed Acquire, when the holder has no file left and returns at once.
  m_holder->Release(written, pos + length);
  return written;
}

bool CFileItemDataSource::WriteAll(IDataReceiver* receiver) {
  return WriteRange(receiver, 0, GetSize());
}

IFileDataSource* CFileItemDataSource::Split(int64_t offset) {
  if (offset < 0 || offset > GetSize()) return nullptr;
  // The tail must take the old m_end before it is cut: [0, 100) split at 40 gives [0, 40) and [40,
  // 100).
  auto* tail = new CFileItemDataSource(m_item, m_start + offset, m_end, m_holder);
  m_end = m_start + offset;
  return tail;
}

}  // namespace udf
