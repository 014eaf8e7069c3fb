#pragma once
#include <cstdint>

#include "udf/CUDF_DescriptorTag.h"

// ECMA-167 3/10.9 (and 4/14.2): the descriptor that ends a sequence; its 496 bytes behind the
// tag are reserved zeros.
class CUDF_TerminatingDescriptor : public CUDF_DescriptorTag {
 public:
  static constexpr uint16_t kTagIdentifier = 8;
  static constexpr uint32_t kSize = 512;

  explicit CUDF_TerminatingDescriptor(int serialFlag);

  uint32_t GetSize() const override;
  unsigned char* WriteTo(unsigned char* destination) const override;
};
