#include "udf/descriptors/CUDFDVDCGMSInfo.h"

#include <algorithm>

#include "udf/descriptors/EntityIdentifier.h"

namespace {

constexpr uint32_t kContentSize = 6;
constexpr uint8_t kCopyControlled = 0x80;
// The CGMS byte, the data structure type (always 0), then the protection system information.
constexpr size_t kCgmsByte = 0;
constexpr size_t kProtectionByte = 2;

uint8_t CgmsInformation(uint8_t cgms) {
  const auto bits = static_cast<uint8_t>((cgms & 3) << 4);
  return bits ? static_cast<uint8_t>(bits | kCopyControlled) : 0;
}

}  // namespace

CUDFDVDCGMSInfo::CUDFDVDCGMSInfo(uint8_t cgms, uint8_t protection)
    : CImplementationUseWithHeaderChecksum(udf::kUdfDvdCgmsInfo),
      m_cgmsInformation(CgmsInformation(cgms)),
      m_protection(protection) {}

uint32_t CUDFDVDCGMSInfo::GetContentSize() const { return kContentSize; }

unsigned char* CUDFDVDCGMSInfo::WriteContent(unsigned char* destination) const {
  unsigned char* end = std::fill_n(destination, kContentSize, 0);
  destination[kCgmsByte] = m_cgmsInformation;
  destination[kProtectionByte] = m_protection;
  return end;
}
