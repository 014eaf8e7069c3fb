#pragma once
#include <cstdint>

#include "udf/descriptors/CImplementationUseWithHeaderChecksum.h"

// OSTA UDF 3.3.4.5.1.2: "*UDF DVD CGMS Info", the copy control of a DVD file: the CGMS byte, the
// data structure type and four bytes of protection system information.
class CUDFDVDCGMSInfo : public CImplementationUseWithHeaderChecksum {
 public:
  // The CGMS value's two bits go to bits 4-5, with bit 7 marking the file as copy-controlled
  // when they are not both 0; the protection byte opens the protection system information.
  CUDFDVDCGMSInfo(uint8_t cgms, uint8_t protection);

 protected:
  uint32_t GetContentSize() const override;
  unsigned char* WriteContent(unsigned char* destination) const override;

 private:
  uint8_t m_cgmsInformation;
  uint8_t m_protection;
};
