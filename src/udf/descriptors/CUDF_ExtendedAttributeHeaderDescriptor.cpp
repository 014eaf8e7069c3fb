#include "udf/descriptors/CUDF_ExtendedAttributeHeaderDescriptor.h"

#include <cstring>

CUDF_ExtendedAttributeHeaderDescriptor::CUDF_ExtendedAttributeHeaderDescriptor(int serialFlag,
                                                                               bool revisionFlag)
    : CUDF_DescriptorTag(kTagIdentifier, 2, serialFlag), m_revisionFlag(revisionFlag) {}

void CUDF_ExtendedAttributeHeaderDescriptor::AddAttribute(
    std::unique_ptr<CImplementationUseAttribute> attribute) {
  m_attributes.push_back(std::move(attribute));
}

void CUDF_ExtendedAttributeHeaderDescriptor::Update() {
  // Implementation attributes follow the header at once; there are no application attributes,
  // which earlier revisions say by pointing at the end of the space.
  m_body.implementationAttributesLocation = kHeaderSize;
  m_body.applicationAttributesLocation = m_revisionFlag ? kNoApplicationAttributes : GetSize();
  for (const auto& attribute : m_attributes) attribute->Update();
  CUDF_DescriptorTag::Update();
}

uint32_t CUDF_ExtendedAttributeHeaderDescriptor::GetSize() const {
  uint32_t size = kHeaderSize;
  for (const auto& attribute : m_attributes) size += attribute->GetSize();
  return size;
}

unsigned char* CUDF_ExtendedAttributeHeaderDescriptor::WriteTo(unsigned char* destination) const {
  unsigned char* position = CUDF_DescriptorTag::WriteTo(destination);
  std::memcpy(position, &m_body, sizeof m_body);
  position += sizeof m_body;
  for (const auto& attribute : m_attributes) position = attribute->WriteTo(position);
  return position;
}

uint32_t CUDF_ExtendedAttributeHeaderDescriptor::ComputeCrcLength(uint32_t) const {
  return sizeof(udf::ExtendedAttributeHeaderBodyRecord);
}
