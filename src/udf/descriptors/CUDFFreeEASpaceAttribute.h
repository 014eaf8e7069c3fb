#pragma once
#include <cstdint>

#include "udf/descriptors/CImplementationUseWithHeaderChecksum.h"

// OSTA UDF 3.3.4.5.1.1: "*UDF FreeEASpace", the free bytes of the extended attribute space;
// this generator leaves none.
class CUDFFreeEASpaceAttribute : public CImplementationUseWithHeaderChecksum {
 public:
  CUDFFreeEASpaceAttribute();

 protected:
  uint32_t GetContentSize() const override;
  unsigned char* WriteContent(unsigned char* destination) const override;
};
