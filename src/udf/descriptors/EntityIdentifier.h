#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "udf/descriptors/UdfRevision.h"

namespace udf {

// ECMA-167 1/7.4 (regid): flags, a 23-byte identifier and an 8-byte suffix whose meaning the
// identifier decides (OSTA UDF 2.1.5.3).
struct EntityIdentifierRecord {
  uint8_t flags;
  char identifier[23];
  uint8_t identifierSuffix[8];
};

static_assert(sizeof(EntityIdentifierRecord) == 32);
static_assert(offsetof(EntityIdentifierRecord, identifier) == 1);
static_assert(offsetof(EntityIdentifierRecord, identifierSuffix) == 24);

inline constexpr std::string_view kImplementationIdentifier = "*Vexa";
inline constexpr std::string_view kDomainIdentifier = "*OSTA UDF Compliant";
inline constexpr std::string_view kUdfLvInfo = "*UDF LV Info";
inline constexpr std::string_view kUdfFreeEASpace = "*UDF FreeEASpace";
inline constexpr std::string_view kUdfDvdCgmsInfo = "*UDF DVD CGMS Info";
inline constexpr std::string_view kUdfVirtualPartition = "*UDF Virtual Partition";
inline constexpr std::string_view kUdfSparablePartition = "*UDF Sparable Partition";
inline constexpr std::string_view kUdfMetadataPartition = "*UDF Metadata Partition";
inline constexpr std::string_view kUdfSparingTable = "*UDF Sparing Table";
inline constexpr std::string_view kUdfVirtualAllocTbl = "*UDF Virtual Alloc Tbl";

// Domain flags of the domain identifier's suffix.
inline constexpr uint8_t kHardWriteProtect = 0x01;
inline constexpr uint8_t kSoftWriteProtect = 0x02;

// "*Vexa", suffix byte 0 the OS class.
EntityIdentifierRecord MakeImplementationIdentifier(uint8_t osClass);
// One of the "*UDF ..." identifiers above (at most 23 bytes are kept); suffix: the revision,
// then the OS class where a descriptor records one.
EntityIdentifierRecord MakeUdfIdentifier(std::string_view identifier, UdfRevision revision,
                                         uint8_t osClass = 0);
// "*OSTA UDF Compliant"; suffix: the revision, then the domain flags.
EntityIdentifierRecord MakeDomainIdentifier(UdfRevision revision, uint8_t domainFlags);
// The partition contents of ECMA-167 3/10.5.5: "+NSR02" up to UDF 1.50, "+NSR03" from 2.00
// on, with the same split as the descriptor version; the suffix stays zero.
EntityIdentifierRecord MakePartitionContentsIdentifier(UdfRevision revision);

// Stores the revision (16 bits, little-endian) in bytes 24-25 of an identifier.
void SetIdentifierRevision(UdfRevision revision, unsigned char* identifier);
void SetIdentifierRevision(UdfRevision revision, EntityIdentifierRecord& identifier);

}  // namespace udf
