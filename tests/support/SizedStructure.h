#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "udf/model/CFSStructureUDF.h"
#include "udf/model/IDataReceiver.h"

// A leaf of a settable size whose byte i is i modulo 256. It counts its writes, can be told to
// write fewer bytes than its size, and notes its id in a log when it is deleted.
class SizedStructure : public udf::CFSStructureUDF {
 public:
  explicit SizedStructure(int64_t size, std::wstring name = L"Sized",
                          std::vector<uint64_t>* deletions = nullptr)
      : CFSStructureUDF(std::move(name)), m_size(size), m_deletions(deletions) {}
  ~SizedStructure() override {
    if (m_deletions) m_deletions->push_back(GetId());
  }

  void SetSize(int64_t size) { m_size = size; }
  void SetShortfall(int64_t bytes) { m_shortfall = bytes; }
  int GetWriteCount() const { return m_writes; }

  int64_t GetSize(const udf::IPositionManager&, int64_t) const override { return m_size; }
  bool Write(const udf::IPositionManager&, udf::IDataReceiver& receiver, int64_t) override {
    ++m_writes;
    std::vector<unsigned char> bytes(static_cast<size_t>(m_size - m_shortfall));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i);
    return receiver.Receive(bytes.data(), static_cast<int64_t>(bytes.size()));
  }

 private:
  int64_t m_size;
  int64_t m_shortfall = 0;
  int m_writes = 0;
  std::vector<uint64_t>* m_deletions;
};
