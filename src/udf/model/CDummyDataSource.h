#pragma once
#include "udf/model/IFileDataSource.h"

namespace udf {

// A run of zeros, for space that belongs to a file but holds no data of it.
class CDummyDataSource : public IFileDataSource {
 public:
  explicit CDummyDataSource(int64_t size);

  int64_t GetSize() const override;
  std::wstring GetName() const override;
  std::wstring GetOrigin() const override;
  bool WriteRange(IDataReceiver* receiver, int64_t offset, int64_t length) override;
  bool WriteAll(IDataReceiver* receiver) override;
  IFileDataSource* Split(int64_t offset) override;

 private:
  int64_t m_size;
};

}  // namespace udf
