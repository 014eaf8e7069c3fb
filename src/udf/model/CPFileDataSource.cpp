#include "udf/model/CPFileDataSource.h"

#include "udf/model/DataSourceRange.h"
#include "udf/model/FilePumps.h"

namespace udf {

CPFileDataSource::CPFileDataSource(PFile* file, int64_t start, int64_t end, std::wstring origin)
    : m_file(file), m_start(start), m_end(end), m_origin(std::move(origin)) {}

int64_t CPFileDataSource::GetSize() const { return m_end - m_start; }

std::wstring CPFileDataSource::GetName() const { return GetPFilePath(m_file); }

std::wstring CPFileDataSource::GetOrigin() const { return m_origin; }

bool CPFileDataSource::WriteRange(IDataReceiver* receiver, int64_t offset, int64_t length) {
  if (length == 0) return true;
  if (!IsRangeInside(offset, length, GetSize())) return false;
  return PumpFileRange(m_file, m_start + offset, m_start + offset + length, receiver);
}

bool CPFileDataSource::WriteAll(IDataReceiver* receiver) { return WriteRange(receiver, 0, GetSize()); }

IFileDataSource* CPFileDataSource::Split(int64_t) { return nullptr; }

}  // namespace udf
