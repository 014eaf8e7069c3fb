#pragma once
#include "udf/descriptors/CUDF_AbstractVAT.h"

// The table as UDF 1.50 records it: the entries first, then a 36-byte trailer with the
// "*UDF Virtual Alloc Tbl" identifier and the previous table's ICB (none).
class CUDF_VAT_150 : public CUDF_AbstractVAT {
 public:
  static constexpr uint32_t kTrailerSize = 36;

  explicit CUDF_VAT_150(uint32_t osClass);

  void Serialize(unsigned char* destination) const override;
  uint32_t GetSize() const override { return GetEntryBytes() + kTrailerSize; }

 private:
  uint32_t m_osClass;
};
