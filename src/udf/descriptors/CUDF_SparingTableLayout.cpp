/*
 * Collects the entries of a sparing table and writes tag, header and entries one behind the other.
 * The reallocation table length is derived from the entry array whenever it is needed, so the two
 * cannot disagree. The revision is read only in WriteTo, so SetRevision must come before it.
 */
#include "udf/descriptors/CUDF_SparingTableLayout.h"

#include <cstring>
#include <limits>

namespace {

constexpr uint16_t kInitialVersion = 2;
// Serial flag 0: serial number 1.
constexpr int kSerialNumberOne = 0;

}  // namespace

CUDF_SparingTableLayout::CUDF_SparingTableLayout()
    : CUDF_DescriptorTag(kTagIdentifier, kInitialVersion, kSerialNumberOne) {}

void CUDF_SparingTableLayout::SetRevision(udf::UdfRevision revision) { m_revision = revision; }

bool CUDF_SparingTableLayout::AddFreeEntries(uint32_t count, uint32_t firstMappedLocation,
                                             uint32_t step) {
  // The limit applies to the total over several calls, not to one call's count.
  if (m_entries.size() + count > std::numeric_limits<uint16_t>::max()) return false;
  // A spare packet beyond block 2^32 - 1 could not be named, and a wrapped location would send
  // a remapped packet onto data.
  if (count > 0 && uint64_t{firstMappedLocation} + uint64_t{count - 1} * step >
                       std::numeric_limits<uint32_t>::max()) {
    return false;
  }
  // Both checks are done by now, so a refused call leaves the table untouched. Count 3, first 1000
  // and step 32 give 1000, 1032 and 1064.
  for (uint32_t index = 0; index < count; ++index) {
    udf::UDF_SPARABLE_MAP_ENTRY entry{};
    entry.originalLocation = kAvailable;
    entry.mappedLocation = firstMappedLocation + index * step;
    m_entries.Add(entry);
  }
  return true;
}

uint16_t CUDF_SparingTableLayout::GetReallocationTableLength() const {
  // The cast loses nothing, because AddFreeEntries keeps the total within 16 bits.
  return static_cast<uint16_t>(m_entries.size());
}

uint32_t CUDF_SparingTableLayout::GetSize() const {
  return kFixedSize + static_cast<uint32_t>(m_entries.size() * sizeof(udf::UDF_SPARABLE_MAP_ENTRY));
}

unsigned char* CUDF_SparingTableLayout::WriteTo(unsigned char* destination) const {
  unsigned char* body = CUDF_DescriptorTag::WriteTo(destination);
  udf::SparingTableHeaderRecord header{};
  header.sparingIdentifier = udf::MakeUdfIdentifier(udf::kUdfSparingTable, m_revision);
  header.reallocationTableLength = GetReallocationTableLength();
  std::memcpy(body, &header, sizeof header);
  unsigned char* entries = body + sizeof header;
  const size_t entryBytes = m_entries.size() * sizeof(udf::UDF_SPARABLE_MAP_ENTRY);
  // memcpy demands valid pointers even for zero bytes, so an empty table skips the call.
  if (entryBytes > 0) std::memcpy(entries, m_entries.data(), entryBytes);
  return entries + entryBytes;
}
