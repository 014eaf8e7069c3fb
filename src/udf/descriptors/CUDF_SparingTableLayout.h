#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

#include "portable/CDynArray.h"
#include "udf/descriptors/CUDF_DescriptorTag.h"
#include "udf/descriptors/EntityIdentifier.h"
#include "udf/descriptors/UdfRevision.h"

namespace udf {

// OSTA UDF 2.2.12: one map entry of a sparing table. An original location of 0xFFFFFFFF marks
// the spare packet at the mapped location as available.
struct UDF_SPARABLE_MAP_ENTRY {
  boost::endian::little_uint32_t originalLocation;
  boost::endian::little_uint32_t mappedLocation;
};

// What follows the tag of a sparing table, before its map entries.
struct SparingTableHeaderRecord {
  EntityIdentifierRecord sparingIdentifier;
  boost::endian::little_uint16_t reallocationTableLength;
  boost::endian::little_uint16_t reserved;
  boost::endian::little_uint32_t sequenceNumber;
};

static_assert(sizeof(UDF_SPARABLE_MAP_ENTRY) == 8);
static_assert(sizeof(SparingTableHeaderRecord) == 40);
static_assert(offsetof(SparingTableHeaderRecord, reallocationTableLength) == 32);
static_assert(offsetof(SparingTableHeaderRecord, sequenceNumber) == 36);

}  // namespace udf

// A sparing table: a fixed part, then the map entries in the order they were added. Where the
// table and its spare packets lie is the layout's business; this class only knows the bytes.
class CUDF_SparingTableLayout : public CUDF_DescriptorTag {
 public:
  static constexpr uint16_t kTagIdentifier = 0;
  static constexpr uint32_t kFixedSize = kTagSize + sizeof(udf::SparingTableHeaderRecord);
  static constexpr uint32_t kAvailable = 0xFFFFFFFF;

  // Serial number 1, no entries, revision 1.02 in the identifier until told otherwise.
  CUDF_SparingTableLayout();

  // The revision goes into the sparing identifier's suffix.
  void SetRevision(udf::UdfRevision revision);
  // Appends count available entries whose mapped locations are first, first + step, ... False,
  // and nothing appended, when the reallocation table length (16 bits) or the last mapped
  // location (32 bits) would not fit.
  bool AddFreeEntries(uint32_t count, uint32_t firstMappedLocation, uint32_t step);

  uint16_t GetReallocationTableLength() const;
  const CDynArray<udf::UDF_SPARABLE_MAP_ENTRY>& GetEntries() const { return m_entries; }

  uint32_t GetSize() const override;
  unsigned char* WriteTo(unsigned char* destination) const override;

 private:
  udf::UdfRevision m_revision;
  CDynArray<udf::UDF_SPARABLE_MAP_ENTRY> m_entries;
};
