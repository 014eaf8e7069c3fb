/*
 * Writes a virtual allocation table with its header in front. The volume identifier and the counts
 * are members that the caller fills beforehand, and Serialize gathers them into one zeroed record,
 * copies it out and appends the entries. The destination must hold GetSize() bytes.
 */
#include "udf/descriptors/CUDF_VAT_201.h"

#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstring>

namespace {

using boost::endian::little_uint16_t;
using boost::endian::little_uint32_t;

// OSTA UDF 2.2.11: the header in front of the entries.
struct VATHeaderRecord {
  little_uint16_t lengthOfHeader;
  little_uint16_t lengthOfImplementationUse;
  unsigned char logicalVolumeIdentifier[CUDF_VAT_201::kVolumeIdentifierSize];
  little_uint32_t previousVATICBLocation;
  little_uint32_t numberOfFiles;
  little_uint32_t numberOfDirectories;
  little_uint16_t minimumUdfReadRevision;
  little_uint16_t minimumUdfWriteRevision;
  little_uint16_t maximumUdfWriteRevision;
  little_uint16_t reserved;
};

static_assert(sizeof(VATHeaderRecord) == CUDF_VAT_201::kHeaderSize);
// Two 2-byte lengths and the 128-byte identifier come first: 4 + 128 = 132.
static_assert(offsetof(VATHeaderRecord, previousVATICBLocation) == 132);
// Three 4-byte fields follow: 132 + 12 = 144. Four 2-byte fields then end the header at 152.
static_assert(offsetof(VATHeaderRecord, minimumUdfReadRevision) == 144);

constexpr uint32_t kNoPreviousVATICB = 0xFFFFFFFF;

uint16_t RevisionField(udf::UdfRevision revision) {
  return static_cast<uint16_t>(revision.GetValue());
}

}  // namespace

// Write revision first, then read revision: both have the same type, so swapped arguments would
// compile.
CUDF_VAT_201::CUDF_VAT_201(udf::UdfRevision writeRevision, udf::UdfRevision readRevision)
    : m_writeRevision(writeRevision), m_readRevision(readRevision) {}

void CUDF_VAT_201::SetCounts(uint32_t numberOfFiles, uint32_t numberOfDirectories) {
  m_numberOfFiles = numberOfFiles;
  m_numberOfDirectories = numberOfDirectories;
}

void CUDF_VAT_201::Serialize(unsigned char* destination) const {
  VATHeaderRecord header{};
  header.lengthOfHeader = kHeaderSize;
  header.lengthOfImplementationUse = 0;
  // Copies all 128 bytes, because a d-string keeps its length in the last byte of the field.
  std::memcpy(header.logicalVolumeIdentifier, m_volumeIdentifier, kVolumeIdentifierSize);
  header.previousVATICBLocation = kNoPreviousVATICB;
  header.numberOfFiles = m_numberOfFiles;
  header.numberOfDirectories = m_numberOfDirectories;
  header.minimumUdfReadRevision = RevisionField(m_readRevision);
  header.minimumUdfWriteRevision = RevisionField(m_writeRevision);
  // The minimum and maximum write revisions are the same value.
  header.maximumUdfWriteRevision = RevisionField(m_writeRevision);
  std::memcpy(destination, &header, sizeof header);
  WriteEntries(destination + sizeof header);
}
