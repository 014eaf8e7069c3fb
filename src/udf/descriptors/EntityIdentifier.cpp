/*
 * Builds the 32-byte identifier records that descriptors embed. Each maker starts from
 * WithIdentifier, which zeroes the record and copies the name, and then fills in the suffix bytes
 * that its kind of identifier uses. The revision takes suffix bytes 0-1, so the OS class or domain
 * flags that accompany it go to byte 2.
 */
#include "udf/descriptors/EntityIdentifier.h"

#include <algorithm>
#include <boost/endian/conversion.hpp>

#include "udf/descriptors/DescriptorTagRules.h"

namespace udf {

namespace {

constexpr size_t kSuffixByteAfterRevision = 2;

EntityIdentifierRecord WithIdentifier(std::string_view identifier) {
  EntityIdentifierRecord record{};
  // A name of 23 bytes or more fills the array with no terminating zero, so readers must go by the
  // array's size. Shorter names keep zero padding from the initialization above.
  const size_t length = std::min(identifier.size(), sizeof record.identifier);
  std::copy_n(identifier.begin(), length, record.identifier);
  return record;
}

void StoreRevision(UdfRevision revision, unsigned char* suffix) {
  // Revision 2.50 (0x0250) is stored as the bytes 50 02.
  boost::endian::store_little_u16(suffix, static_cast<uint16_t>(revision.GetValue()));
}

}  // namespace

EntityIdentifierRecord MakeImplementationIdentifier(uint8_t osClass) {
  EntityIdentifierRecord record = WithIdentifier(kImplementationIdentifier);
  record.identifierSuffix[0] = osClass;
  return record;
}

EntityIdentifierRecord MakeUdfIdentifier(std::string_view identifier, UdfRevision revision,
                                         uint8_t osClass) {
  EntityIdentifierRecord record = WithIdentifier(identifier);
  SetIdentifierRevision(revision, record);
  record.identifierSuffix[kSuffixByteAfterRevision] = osClass;
  return record;
}

EntityIdentifierRecord MakeDomainIdentifier(UdfRevision revision, uint8_t domainFlags) {
  EntityIdentifierRecord record = WithIdentifier(kDomainIdentifier);
  SetIdentifierRevision(revision, record);
  record.identifierSuffix[kSuffixByteAfterRevision] = domainFlags;
  return record;
}

EntityIdentifierRecord MakePartitionContentsIdentifier(UdfRevision revision) {
  return WithIdentifier(GetDescriptorVersion(revision) == 2 ? "+NSR02" : "+NSR03");
}

void SetIdentifierRevision(UdfRevision revision, unsigned char* identifier) {
  // The pointer is to the start of the whole identifier, not to its suffix, and at least 26 bytes
  // must be writable there.
  StoreRevision(revision, identifier + offsetof(EntityIdentifierRecord, identifierSuffix));
}

void SetIdentifierRevision(UdfRevision revision, EntityIdentifierRecord& identifier) {
  StoreRevision(revision, identifier.identifierSuffix);
}

}  // namespace udf
