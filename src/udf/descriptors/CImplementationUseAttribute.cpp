/*
 * Fills and writes the 48-byte header that implementation use attributes share, while derived
 * classes supply the size and the bytes behind it. SetIdentifierRevision and Update must both run
 * before WriteTo, which copies the header as it stands.
 */
#include "udf/descriptors/CImplementationUseAttribute.h"

#include <cstring>

namespace {
constexpr uint8_t kAttributeSubtype = 1;
}

CImplementationUseAttribute::CImplementationUseAttribute(std::string_view identifier) {
  m_header.attributeType = kAttributeType;
  m_header.attributeSubtype = kAttributeSubtype;
  m_header.implementationIdentifier = udf::MakeUdfIdentifier(identifier, udf::kUdf102);
}

unsigned char* CImplementationUseAttribute::WriteTo(unsigned char* destination) const {
  std::memcpy(destination, &m_header, sizeof m_header);
  return destination + sizeof m_header;
}

void CImplementationUseAttribute::Update() {
  // An attribute of 52 bytes in all records 52 here and 4 below.
  m_header.attributeLength = GetSize();
  m_header.implementationUseLength = GetSize() - kHeaderSize;
}

void CImplementationUseAttribute::SetIdentifierRevision(udf::UdfRevision revision) {
  udf::SetIdentifierRevision(revision, m_header.implementationIdentifier);
}
