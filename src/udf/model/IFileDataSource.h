#pragma once
#include <cstdint>
#include <string>

namespace udf {

class IDataReceiver;

// Where a file extent takes its bytes: a zero run, a range of a host item's data or of a file.
class IFileDataSource {
 public:
  virtual ~IFileDataSource() = default;
  virtual int64_t GetSize() const = 0;
  virtual std::wstring GetName() const = 0;
  // Where the bytes come from, such as a host file's path; empty when they come from nowhere.
  virtual std::wstring GetOrigin() const = 0;
  // Passes bytes [offset, offset + length) of the source; false for a range outside it, a
  // receiver that refuses bytes or data that could not be read.
  virtual bool WriteRange(IDataReceiver* receiver, int64_t offset, int64_t length) = 0;
  virtual bool WriteAll(IDataReceiver* receiver) = 0;
  // A new source for [offset, end) while this one keeps [start, offset); null when this kind
  // cannot be cut or the offset lies outside.
  virtual IFileDataSource* Split(int64_t offset) = 0;
};

}  // namespace udf
