#include "udf/descriptors/RecordEdc.h"

#include <array>
#include <cstring>

namespace udf {

int StoreRecordEdc(uint8_t* record, uint32_t length, uint8_t* edcField,
                   RecordEdcFunction edcFunction) {
  for (int i = 0; i < 4; ++i) edcField[i] = static_cast<uint8_t>(kRecordEdcSeed >> (8 * i));
  // The routine reads the record while it writes the result: it gets a copy to read.
  std::array<uint8_t, 4> edc{};
  const int result = edcFunction(record, length, edc.data());
  if (result != 0) std::memcpy(edcField, edc.data(), edc.size());
  return result;
}

}  // namespace udf
