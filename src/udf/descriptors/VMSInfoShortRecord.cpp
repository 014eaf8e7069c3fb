/*
 * Resets and seals the 16-byte record in place; a field changed after UpdateEdc leaves the stored
 * EDC out of date.
 */
#include "udf/descriptors/VMSInfoShortRecord.h"

#include <cstring>

#include "udf/descriptors/RecordEdc.h"

namespace udf {

void VMSInfoShortRecord::Init() {
  std::memset(this, 0, offsetof(VMSInfoShortRecord, edc));
  recordLength = sizeof(VMSInfoShortRecord);
}

int VMSInfoShortRecord::UpdateEdc(RecordEdcFunction edcFunction) {
  return StoreRecordEdc(reinterpret_cast<uint8_t*>(this), sizeof *this, edc, edcFunction);
}

}  // namespace udf
