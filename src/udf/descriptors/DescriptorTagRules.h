#pragma once
#include <cstdint>

#include "udf/descriptors/UdfRevision.h"

namespace udf {

// The descriptor version a revision's tags carry: 2 (ECMA-167 2nd edition, "NSR02") up to
// UDF 1.50, 3 ("NSR03") from 2.00 on.
uint16_t GetDescriptorVersion(UdfRevision revision);

// The serial flag a descriptor's constructor takes in a special mode: set (tag serial number 0)
// for "DVDVideo" and "DVDPlusVR", clear (serial number 1) elsewhere.
int GetTagSerialFlag(uint32_t specialMode);

}  // namespace udf
