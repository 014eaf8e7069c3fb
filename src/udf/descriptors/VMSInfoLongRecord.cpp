/*
 * Resets the 32-byte record in place and seals it with its EDC, so fields are filled between Init
 * and UpdateEdc.
 */
#include "udf/descriptors/VMSInfoLongRecord.h"

#include <cstring>

#include "udf/descriptors/RecordEdc.h"

namespace udf {

void VMSInfoLongRecord::Init() {
  std::memset(this, 0, offsetof(VMSInfoLongRecord, edc));
  recordLength = sizeof(VMSInfoLongRecord);
}

int VMSInfoLongRecord::UpdateEdc(RecordEdcFunction edcFunction) {
  return StoreRecordEdc(reinterpret_cast<uint8_t*>(this), sizeof *this, edc, edcFunction);
}

}  // namespace udf
