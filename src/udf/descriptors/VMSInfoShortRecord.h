#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

#include "udf/descriptors/VMSInfoLongRecord.h"

namespace udf {

// The second record of the multisession information: where the referenced data begins and
// where the next session may be written.
struct VMSInfoShortRecord {
  boost::endian::little_uint32_t referencedSector;
  boost::endian::little_uint32_t nextWritableAddress;
  uint8_t edc[4];
  boost::endian::big_uint32_t recordLength;

  // Clears the content and writes the record length; the EDC field is left as it is.
  void Init();
  // Computes the EDC over the whole record and stores it; non-zero on success.
  int UpdateEdc(RecordEdcFunction edcFunction);
};

static_assert(sizeof(VMSInfoShortRecord) == 16);
static_assert(offsetof(VMSInfoShortRecord, edc) == 8);

}  // namespace udf
