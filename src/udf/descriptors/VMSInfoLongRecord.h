#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

namespace udf {

// The EDC routine of the multisession records, GenEDC unless a test stands in for it.
using RecordEdcFunction = int (*)(const uint8_t* data, uint32_t length, uint8_t* edc);

// The first record of the multisession information: the information file's name and the first
// extent of its data.
struct VMSInfoLongRecord {
  static constexpr size_t kNameBytes = 12;

  uint8_t nameLength;
  uint8_t name[kNameBytes];
  boost::endian::little_uint32_t startSector;
  boost::endian::little_uint32_t length;
  uint8_t reserved[3];
  uint8_t edc[4];
  boost::endian::big_uint32_t recordLength;

  // Clears the content and writes the record length; the EDC field is left as it is.
  void Init();
  // Computes the EDC over the whole record and stores it; non-zero on success.
  int UpdateEdc(RecordEdcFunction edcFunction);
};

static_assert(sizeof(VMSInfoLongRecord) == 32);
static_assert(offsetof(VMSInfoLongRecord, startSector) == 13);
static_assert(offsetof(VMSInfoLongRecord, edc) == 24);
static_assert(offsetof(VMSInfoLongRecord, recordLength) == 28);

}  // namespace udf
