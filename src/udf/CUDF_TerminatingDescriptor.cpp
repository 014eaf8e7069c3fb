#include "udf/CUDF_TerminatingDescriptor.h"

#include <algorithm>

CUDF_TerminatingDescriptor::CUDF_TerminatingDescriptor(int serialFlag)
    : CUDF_DescriptorTag(kTagIdentifier, 2, serialFlag) {}

uint32_t CUDF_TerminatingDescriptor::GetSize() const { return kSize; }

unsigned char* CUDF_TerminatingDescriptor::WriteTo(unsigned char* destination) const {
  unsigned char* reserved = CUDF_DescriptorTag::WriteTo(destination);
  return std::fill_n(reserved, kSize - kTagSize, 0);
}
