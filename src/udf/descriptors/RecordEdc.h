#pragma once
#include <cstdint>

#include "udf/descriptors/VMSInfoLongRecord.h"

namespace udf {

// The EDC field holds this while the EDC of its record is computed.
inline constexpr uint32_t kRecordEdcSeed = 0;

// Loads the seed into the record's EDC field, runs the EDC over the whole record and stores
// what it gives in the field; answers the EDC routine's result.
int StoreRecordEdc(uint8_t* record, uint32_t length, uint8_t* edcField,
                   RecordEdcFunction edcFunction);

}  // namespace udf
