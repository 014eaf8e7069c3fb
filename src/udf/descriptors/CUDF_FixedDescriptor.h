#pragma once
#include <cstdint>
#include <cstring>

#include "udf/descriptors/CUDF_DescriptorTag.h"

// A descriptor whose bytes behind the tag are one fixed record, Body, laid out as on the disc.
// The layout structure fills the record; the tag adds checksum and CRC over it.
template <class Body, uint16_t Identifier>
class CUDF_FixedDescriptor : public CUDF_DescriptorTag {
 public:
  static constexpr uint16_t kTagIdentifier = Identifier;
  static constexpr uint32_t kDescriptorSize = kTagSize + sizeof(Body);

  uint32_t GetSize() const override { return kDescriptorSize; }
  unsigned char* WriteTo(unsigned char* destination) const override {
    unsigned char* body = CUDF_DescriptorTag::WriteTo(destination);
    std::memcpy(body, &m_body, sizeof m_body);
    return body + sizeof m_body;
  }

  Body& GetBody() { return m_body; }
  const Body& GetBody() const { return m_body; }

 protected:
  explicit CUDF_FixedDescriptor(int serialFlag) : CUDF_DescriptorTag(Identifier, 2, serialFlag) {}

 private:
  Body m_body{};
};
