/*
 * Holds one directory entry name with its ICB and turns them into the bytes of a descriptor. The
 * setters keep the two variable areas in arrays. GetSize derives the padded length from them, and
 * WriteTo emits tag, fixed fields, implementation use, identifier and padding in that order. The
 * destination needs room for GetSize() bytes.
 */
#include "udf/descriptors/CUDF_FileIdentifierDescriptor.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint16_t kFileVersionNumber = 1;
constexpr size_t kMaxImplementationUseLength = 0xFFFF;

// The old content goes before the length check, so a refused call leaves the area empty instead of
// keeping the previous bytes.
bool Assign(CDynArray<unsigned char>& area, std::span<const unsigned char> bytes, size_t limit) {
  area.RemoveAll();
  if (bytes.size() > limit) return false;
  try {
    area.assign(bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    area.RemoveAll();
    return false;
  }
  return true;
}

}  // namespace

CUDF_FileIdentifierDescriptor::CUDF_FileIdentifierDescriptor(int serialFlag)
    : CUDF_DescriptorTag(kTagIdentifier, 2, serialFlag) {
  m_body.fileVersionNumber = kFileVersionNumber;
}

void CUDF_FileIdentifierDescriptor::SetFileCharacteristics(uint8_t characteristics) {
  m_body.fileCharacteristics = characteristics;
}

void CUDF_FileIdentifierDescriptor::SetIcb(const udf::LongAllocationDescriptorRecord& icb) {
  m_body.icb = icb;
}

bool CUDF_FileIdentifierDescriptor::SetFileIdentifier(std::span<const unsigned char> bytes) {
  return Assign(m_fileIdentifier, bytes, kMaxFileIdentifierLength);
}

uint32_t CUDF_FileIdentifierDescriptor::GetLengthOfFileIdentifier() const {
  return static_cast<uint32_t>(m_fileIdentifier.GetSize());
}

bool CUDF_FileIdentifierDescriptor::SetImplementationUse(std::span<const unsigned char> bytes) {
  return Assign(m_implementationUse, bytes, kMaxImplementationUseLength);
}

uint32_t CUDF_FileIdentifierDescriptor::GetLengthOfImplementationUse() const {
  return static_cast<uint32_t>(m_implementationUse.GetSize());
}

uint32_t CUDF_FileIdentifierDescriptor::GetSize() const {
  const uint32_t unpadded = kFixedSize + GetLengthOfImplementationUse() + GetLengthOfFileIdentifier();
  // Rounds up to a multiple of four: 38 fixed bytes and a 9-byte identifier make 47, and (47 + 3)
  // / 4 * 4 gives 48.
  return (unpadded + 3) / 4 * 4;
}

unsigned char* CUDF_FileIdentifierDescriptor::WriteTo(unsigned char* destination) const {
  unsigned char* position = CUDF_DescriptorTag::WriteTo(destination);
  udf::FileIdentifierBodyRecord body = m_body;
  // The lengths are set only in this copy, taken from the arrays; the casts lose nothing because
  // Assign limits the areas to 255 and 65535 bytes.
  body.lengthOfFileIdentifier = static_cast<uint8_t>(GetLengthOfFileIdentifier());
  body.lengthOfImplementationUse = static_cast<uint16_t>(GetLengthOfImplementationUse());
  std::memcpy(position, &body, sizeof body);
  position += sizeof body;
  position = std::copy(m_implementationUse.begin(), m_implementationUse.end(), position);
  position = std::copy(m_fileIdentifier.begin(), m_fileIdentifier.end(), position);
  unsigned char* end = destination + GetSize();
  std::fill(position, end, 0);
  return end;
}
