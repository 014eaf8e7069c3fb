/*
 * Serves a fixed byte vector through the data source interface, handing the receiver a pointer
 * straight into the vector.
 */
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "udf/model/IDataReceiver.h"
#include "udf/model/IFileDataSource.h"

// A file's data held in memory, for structures that read their bytes from a data source.
class MemoryDataSource : public udf::IFileDataSource {
 public:
  explicit MemoryDataSource(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
  int64_t GetSize() const override { return static_cast<int64_t>(m_bytes.size()); }
  std::wstring GetName() const override { return L"memory"; }
  std::wstring GetOrigin() const override { return L"test"; }
  // The range must lie within the bytes, as it is not clamped; the receiver's answer is passed on,
  // so a refusal reaches the caller.
  bool WriteRange(udf::IDataReceiver* receiver, int64_t offset, int64_t length) override {
    return receiver->Receive(m_bytes.data() + offset, length);
  }
  bool WriteAll(udf::IDataReceiver* receiver) override { return WriteRange(receiver, 0, GetSize()); }
  udf::IFileDataSource* Split(int64_t) override { return nullptr; }

 private:
  std::vector<uint8_t> m_bytes;
};
