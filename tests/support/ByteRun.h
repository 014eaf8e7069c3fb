#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "udf/model/CFSStructureUDF.h"
#include "udf/model/IDataReceiver.h"

// A leaf whose byte i is first + i (modulo 256), so that runs with different first bytes tell
// apart which structure wrote a byte. The size can change.
class ByteRun : public udf::CFSStructureUDF {
 public:
  ByteRun(int64_t size, unsigned char first, std::wstring name = L"Run")
      : CFSStructureUDF(std::move(name)), m_size(size), m_first(first) {}

  void SetSize(int64_t size) { m_size = size; }

  int64_t GetSize(const udf::IPositionManager&, int64_t) const override { return m_size; }
  bool Write(const udf::IPositionManager&, udf::IDataReceiver& receiver, int64_t) override {
    std::vector<unsigned char> bytes(static_cast<size_t>(m_size));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(m_first + i);
    return receiver.Receive(bytes.data(), m_size);
  }

 private:
  int64_t m_size;
  unsigned char m_first;
};
