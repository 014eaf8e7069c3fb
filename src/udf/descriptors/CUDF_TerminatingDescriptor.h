#pragma once
#include <cstdint>

#include "udf/descriptors/CUDF_FixedDescriptor.h"

namespace udf {

// ECMA-167 3/10.9 behind the tag.
struct TerminatingDescriptorBody {
  uint8_t reserved[496];
};

static_assert(sizeof(TerminatingDescriptorBody) == 512 - 16);

}  // namespace udf

// Ends a volume descriptor sequence.
class CUDF_TerminatingDescriptor : public CUDF_FixedDescriptor<udf::TerminatingDescriptorBody, 8> {
 public:
  explicit CUDF_TerminatingDescriptor(int serialFlag);
};
