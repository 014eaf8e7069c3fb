#include "udf/descriptors/CImplementationUseWithHeaderChecksum.h"

#include <boost/endian/conversion.hpp>
#include <numeric>

uint32_t CImplementationUseWithHeaderChecksum::GetSize() const {
  return kHeaderSize + kChecksumSize + GetContentSize();
}

unsigned char* CImplementationUseWithHeaderChecksum::WriteTo(unsigned char* destination) const {
  unsigned char* position = CImplementationUseAttribute::WriteTo(destination);
  boost::endian::store_little_u16(position, m_headerChecksum);
  return WriteContent(position + kChecksumSize);
}

void CImplementationUseWithHeaderChecksum::Update() {
  CImplementationUseAttribute::Update();
  const auto* header = reinterpret_cast<const unsigned char*>(&GetHeader());
  m_headerChecksum =
      static_cast<uint16_t>(std::accumulate(header, header + kHeaderSize, uint32_t{0}));
}
