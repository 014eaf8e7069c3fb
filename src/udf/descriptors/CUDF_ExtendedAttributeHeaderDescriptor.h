#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "udf/descriptors/CImplementationUseAttribute.h"
#include "udf/descriptors/CUDF_DescriptorTag.h"

namespace udf {

// ECMA-167 4/14.10.1: what follows the tag of the extended attribute header descriptor.
struct ExtendedAttributeHeaderBodyRecord {
  boost::endian::little_uint32_t implementationAttributesLocation;  // 4/14.10.1.1
  boost::endian::little_uint32_t applicationAttributesLocation;     // 4/14.10.1.2
};

static_assert(sizeof(ExtendedAttributeHeaderBodyRecord) == 8);

}  // namespace udf

// The extended attribute space of a file entry: the header descriptor followed by the
// implementation use attributes it owns. Only the header's own eight bytes are under its CRC.
class CUDF_ExtendedAttributeHeaderDescriptor : public CUDF_DescriptorTag {
 public:
  static constexpr uint16_t kTagIdentifier = 262;
  static constexpr uint32_t kHeaderSize =
      kTagSize + sizeof(udf::ExtendedAttributeHeaderBodyRecord);
  // From UDF 2.00 on, a space without application attributes says so with this location.
  static constexpr uint32_t kNoApplicationAttributes = 0xFFFFFFFF;

  // revisionFlag: the image is of revision 2.00 or later.
  CUDF_ExtendedAttributeHeaderDescriptor(int serialFlag, bool revisionFlag);

  void AddAttribute(std::unique_ptr<CImplementationUseAttribute> attribute);
  const std::vector<std::unique_ptr<CImplementationUseAttribute>>& GetAttributes() const {
    return m_attributes;
  }

  // The attributes' locations, each attribute's lengths and checksum, then CRC and checksum.
  void Update() override;
  // The header and every attribute.
  uint32_t GetSize() const override;
  unsigned char* WriteTo(unsigned char* destination) const override;

 protected:
  uint32_t ComputeCrcLength(uint32_t size) const override;

 private:
  bool m_revisionFlag;
  udf::ExtendedAttributeHeaderBodyRecord m_body{};
  std::vector<std::unique_ptr<CImplementationUseAttribute>> m_attributes;
};
