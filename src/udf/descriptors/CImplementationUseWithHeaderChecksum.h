#pragma once
#include <cstdint>
#include <string_view>

#include "udf/descriptors/CImplementationUseAttribute.h"

// The implementation use attributes of OSTA UDF 3.3.4.5.1: their implementation use opens with
// the 16-bit sum of the attribute's first 48 bytes, followed by the bytes of the kind.
class CImplementationUseWithHeaderChecksum : public CImplementationUseAttribute {
 public:
  static constexpr uint32_t kChecksumSize = 2;

  uint32_t GetSize() const override;
  unsigned char* WriteTo(unsigned char* destination) const override;
  // The lengths, then the checksum over the header they are part of.
  void Update() override;

  uint16_t GetHeaderChecksum() const { return m_headerChecksum; }

 protected:
  using CImplementationUseAttribute::CImplementationUseAttribute;

  // The bytes behind the checksum.
  virtual uint32_t GetContentSize() const = 0;
  virtual unsigned char* WriteContent(unsigned char* destination) const = 0;

 private:
  uint16_t m_headerChecksum = 0;
};
