/*
 * Writes the entries and then the trailer, whose position depends on the number of entries. The
 * destination needs room for GetSize() bytes.
 */
#include "udf/descriptors/CUDF_VAT_150.h"

#include <boost/endian/conversion.hpp>
#include <cstring>

#include "udf/descriptors/EntityIdentifier.h"

namespace {
// No table of an earlier session precedes this one.
constexpr uint32_t kNoPreviousVATICB = 0xFFFFFFFF;
}  // namespace

CUDF_VAT_150::CUDF_VAT_150(uint32_t osClass) : m_osClass(osClass) {}

void CUDF_VAT_150::Serialize(unsigned char* destination) const {
  unsigned char* trailer = WriteEntries(destination);
  const udf::EntityIdentifierRecord identifier = udf::MakeUdfIdentifier(
      udf::kUdfVirtualAllocTbl, udf::kUdf150, static_cast<uint8_t>(m_osClass));
  std::memcpy(trailer, &identifier, sizeof identifier);
  // The 32-byte identifier and this 4-byte location make up kTrailerSize, 36.
  boost::endian::store_little_u32(trailer + sizeof identifier, kNoPreviousVATICB);
}
