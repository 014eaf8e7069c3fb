#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>

namespace udf {

// ECMA-167 3/7.1 (extent_ad): a run of bytes from an absolute sector.
struct ExtentDescriptorRecord {
  boost::endian::little_uint32_t length;
  boost::endian::little_uint32_t location;
};

static_assert(sizeof(ExtentDescriptorRecord) == 8);
static_assert(offsetof(ExtentDescriptorRecord, location) == 4);

}  // namespace udf
