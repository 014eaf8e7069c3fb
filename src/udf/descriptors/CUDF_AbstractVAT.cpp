#include "udf/descriptors/CUDF_AbstractVAT.h"

#include <boost/endian/conversion.hpp>
#include <new>

std::unique_ptr<unsigned char[]> CUDF_AbstractVAT::CreateBuffer(uint32_t& size) const {
  size = GetSize();
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size]);
  if (buffer) Serialize(buffer.get());
  return buffer;
}

void CUDF_AbstractVAT::SetEntries(const CDynArray<unsigned int>& entries) {
  m_entries.assign(entries.begin(), entries.end());
}

unsigned char* CUDF_AbstractVAT::WriteEntries(unsigned char* destination) const {
  for (const unsigned int entry : m_entries) {
    boost::endian::store_little_u32(destination, entry);
    destination += 4;
  }
  return destination;
}
