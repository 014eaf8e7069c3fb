#pragma once
#include "udf/model/IFileDataSource.h"

class PFile;

namespace udf {

// A range of a file of our own, such as the file the UDF item copied a host file's data into.
class CPFileDataSource : public IFileDataSource {
 public:
  // [start, end) of file (not owned); origin names where the bytes came from first.
  CPFileDataSource(PFile* file, int64_t start, int64_t end, std::wstring origin);

  int64_t GetSize() const override;
  // The file's path.
  std::wstring GetName() const override;
  std::wstring GetOrigin() const override;
  bool WriteRange(IDataReceiver* receiver, int64_t offset, int64_t length) override;
  bool WriteAll(IDataReceiver* receiver) override;
  IFileDataSource* Split(int64_t offset) override;

 private:
  PFile* m_file;
  int64_t m_start;
  int64_t m_end;
  std::wstring m_origin;
};

}  // namespace udf
