#include "udf/model/CDummyDataSource.h"

#include "udf/model/DataSourceRange.h"
#include "udf/model/WriteZeros.h"

namespace udf {

CDummyDataSource::CDummyDataSource(int64_t size) : m_size(size) {}

int64_t CDummyDataSource::GetSize() const { return m_size; }

std::wstring CDummyDataSource::GetName() const { return L"dummy"; }

std::wstring CDummyDataSource::GetOrigin() const { return std::wstring(); }

// Zeros past the end would push every later byte of the image off its sector.
bool CDummyDataSource::WriteRange(IDataReceiver* receiver, int64_t offset, int64_t length) {
  if (length == 0) return true;
  if (!receiver || !IsRangeInside(offset, length, m_size)) return false;
  return WriteZeros(*receiver, length);
}

bool CDummyDataSource::WriteAll(IDataReceiver* receiver) { return WriteRange(receiver, 0, m_size); }

IFileDataSource* CDummyDataSource::Split(int64_t) { return nullptr; }

}  // namespace udf
