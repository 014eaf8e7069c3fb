#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

#include "portable/CDynArray.h"
#include "udf/descriptors/CUDF_DescriptorTag.h"

namespace udf {

// ECMA-167 4/14.12: what follows the tag of a space bitmap descriptor, before the bitmap.
struct SpaceBitmapBodyRecord {
  boost::endian::little_uint32_t numberOfBits;   // 4/14.12.2
  boost::endian::little_uint32_t numberOfBytes;  // 4/14.12.3
};

static_assert(sizeof(SpaceBitmapBodyRecord) == 8);

}  // namespace udf

// The space bitmap descriptor: one bit per block of a partition, least significant bit first,
// 1 for a free block. Where the free blocks are is the layout's business; this class only
// knows how they are recorded.
class CUDF_SpaceBitmapDescriptor : public CUDF_DescriptorTag {
 public:
  static constexpr uint16_t kTagIdentifier = 264;
  static constexpr uint32_t kFixedSize = kTagSize + sizeof(udf::SpaceBitmapBodyRecord);
  // Readers check the fixed fields only; the bitmap is too large to be worth a CRC.
  static constexpr uint32_t kCrcLength = sizeof(udf::SpaceBitmapBodyRecord);

  // Serial number 1 in every special mode.
  CUDF_SpaceBitmapDescriptor();

  // Every block allocated; false (and no bits) when the bitmap cannot be allocated.
  bool SetNumberOfBits(uint32_t numberOfBits);
  uint32_t GetNumberOfBits() const { return m_numberOfBits; }
  // Blocks [first, first + count) are free; blocks beyond the last bit are not recorded.
  void MarkFree(uint32_t first, uint32_t count);

  uint32_t GetSize() const override;
  unsigned char* WriteTo(unsigned char* destination) const override;

 protected:
  uint32_t ComputeCrcLength(uint32_t size) const override;

 private:
  uint32_t m_numberOfBits = 0;
  CDynArray<unsigned char> m_bitmap;
};
