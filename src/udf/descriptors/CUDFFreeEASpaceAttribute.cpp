#include "udf/descriptors/CUDFFreeEASpaceAttribute.h"

#include <algorithm>

#include "udf/descriptors/EntityIdentifier.h"

namespace {
constexpr uint32_t kFreeSpaceFieldSize = 2;
}

CUDFFreeEASpaceAttribute::CUDFFreeEASpaceAttribute()
    : CImplementationUseWithHeaderChecksum(udf::kUdfFreeEASpace) {}

uint32_t CUDFFreeEASpaceAttribute::GetContentSize() const { return kFreeSpaceFieldSize; }

unsigned char* CUDFFreeEASpaceAttribute::WriteContent(unsigned char* destination) const {
  return std::fill_n(destination, kFreeSpaceFieldSize, 0);
}
