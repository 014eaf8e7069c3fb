#pragma once
#include <cstdint>

#include "udf/model/CFSStructureUDF.h"
#include "udf/model/IDataReceiver.h"
#include "udf/model/IPositionManager.h"
#include "udf/model/WriteZeros.h"

// Zero bytes up to the next multiple of the boundary: a size that follows the position.
class AlignPadding : public udf::CFSStructureUDF {
 public:
  explicit AlignPadding(int64_t boundary) : CFSStructureUDF(L"Padding"), m_boundary(boundary) {}

  int64_t GetSize(const udf::IPositionManager& pm, int64_t) const override {
    const int64_t remainder = pm.GetPosition(this) % m_boundary;
    return remainder == 0 ? 0 : m_boundary - remainder;
  }
  bool Write(const udf::IPositionManager& pm, udf::IDataReceiver& receiver, int64_t blockSize) override {
    return udf::WriteZeros(receiver, GetSize(pm, blockSize));
  }

 private:
  int64_t m_boundary;
};
