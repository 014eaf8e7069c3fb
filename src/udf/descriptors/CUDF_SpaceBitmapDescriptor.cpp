/*
 * Holds a partition's free-block bitmap in memory and writes it behind the tag and the two length
 * fields. SetNumberOfBits comes first, because it sizes the array and sets the limit to which
 * MarkFree cuts its ranges.
 */
#include "udf/descriptors/CUDF_SpaceBitmapDescriptor.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kBitsPerByte = 8;

uint32_t BytesForBits(uint32_t bits) {
  // In 64 bits: the last few bit counts below 2^32 would wrap round when rounded up.
  return static_cast<uint32_t>((uint64_t{bits} + kBitsPerByte - 1) / kBitsPerByte);
}

// Sets bits [first, end) of one byte, with first < end <= 8. For 3 and 8: (1 << 5) - 1 = 0x1F,
// shifted left by 3 and cut to a byte, gives 0xF8.
unsigned char BitsFrom(uint32_t first, uint32_t end) {
  return static_cast<unsigned char>(((1u << (end - first)) - 1) << first);
}

}  // namespace

CUDF_SpaceBitmapDescriptor::CUDF_SpaceBitmapDescriptor()
    : CUDF_DescriptorTag(kTagIdentifier, 2, 0) {}

bool CUDF_SpaceBitmapDescriptor::SetNumberOfBits(uint32_t numberOfBits) {
  try {
    m_bitmap.RemoveAll();
    m_bitmap.SetSize(BytesForBits(numberOfBits));
  } catch (const std::bad_alloc&) {
    m_numberOfBits = 0;
    m_bitmap.RemoveAll();
    return false;
  }
  // Stored only once the array has its size, so the limit in MarkFree stays within the array.
  m_numberOfBits = numberOfBits;
  return true;
}

void CUDF_SpaceBitmapDescriptor::MarkFree(uint32_t first, uint32_t count) {
  // The sum is formed in 64 bits, since first + count may pass 2^32.
  const uint64_t end = std::min<uint64_t>(uint64_t{first} + count, m_numberOfBits);
  uint64_t bit = first;
  while (bit < end) {
    const uint64_t byte = bit / kBitsPerByte;
    const uint32_t firstInByte = static_cast<uint32_t>(bit % kBitsPerByte);
    const uint32_t endInByte =
        static_cast<uint32_t>(std::min<uint64_t>(end - byte * kBitsPerByte, kBitsPerByte));
    // Blocks 6 to 10 take two rounds: 0xC0 into byte 0, then 0x07 into byte 1.
    m_bitmap[byte] |= BitsFrom(firstInByte, endInByte);
    bit = byte * kBitsPerByte + endInByte;
  }
}

uint32_t CUDF_SpaceBitmapDescriptor::GetSize() const {
  return kFixedSize + static_cast<uint32_t>(m_bitmap.GetSize());
}

unsigned char* CUDF_SpaceBitmapDescriptor::WriteTo(unsigned char* destination) const {
  unsigned char* body = CUDF_DescriptorTag::WriteTo(destination);
  udf::SpaceBitmapBodyRecord record{};
  record.numberOfBits = m_numberOfBits;
  record.numberOfBytes = static_cast<uint32_t>(m_bitmap.GetSize());
  std::memcpy(body, &record, sizeof record);
  return std::copy(m_bitmap.begin(), m_bitmap.end(), body + sizeof record);
}

uint32_t CUDF_SpaceBitmapDescriptor::ComputeCrcLength(uint32_t) const { return kCrcLength; }
