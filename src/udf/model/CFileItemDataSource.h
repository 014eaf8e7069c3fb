#pragma once
#include <memory>

#include "udf/model/CItemFileHolder.h"
#include "udf/model/IFileDataSource.h"
#include "portable/PooledObject.h"

class CFileItem;

namespace udf {

// A range of a host item's data, read from the file the item opens when the range is written.
class CFileItemDataSource : public IFileDataSource, public PooledObject {
 public:
  // [start, end) of the item's data (the item is not owned). Sources that share a holder keep one
  // item's file open from range to range; a source given none holds files of its own.
  CFileItemDataSource(CFileItem* item, int64_t start, int64_t end,
                      CItemFileHolder::Shared holder = nullptr);

  int64_t GetSize() const override;
  // The item's display name.
  std::wstring GetName() const override;
  // The item's full path, as the item gives it.
  std::wstring GetOrigin() const override;
  bool WriteRange(IDataReceiver* receiver, int64_t offset, int64_t length) override;
  bool WriteAll(IDataReceiver* receiver) override;
  // The new source shares this one's item and holder.
  IFileDataSource* Split(int64_t offset) override;

  CFileItem* GetItem() const { return m_item; }

 private:
  CFileItem* m_item;
  int64_t m_start;
  int64_t m_end;
  CItemFileHolder::Shared m_holder;
};

}  // namespace udf
