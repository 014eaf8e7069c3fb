#pragma once
#include <cstdint>

#include "udf/descriptors/RevisionFields.h"
#include "udf/partitions/SectorAddress.h"
#include "udf/descriptors/UdfRevision.h"

// The sizes and switches that follow from the generator parameters. m is the disc-type mask
// (vexaerr/DiscMediaType.h); sizes are in sectors.
namespace udf {

enum AccessType : uint32_t {
  kAccessPseudoOverwritable = 0,
  kAccessReadOnly = 1,
  kAccessWriteOnce = 2,
  kAccessRewritable = 3,
  kAccessOverwritable = 4,
};

// 16 on DVDs, else 32.
uint32_t EccBlockLength(uint32_t m);
// 32 up to revision 2.00; from 2.01 16 on writable DVDs, else 32.
uint32_t SparingPacketLength(uint32_t m, UdfRevision revision);
uint32_t AlignmentUnitSize(uint32_t m);
// The alignment unit, but at least 32.
uint32_t AllocationUnitSize(uint32_t m);
// The sparing packet on a sparable partition, the alignment unit from revision 2.50, else 1.
uint32_t PartitionPacketLength(const RevisionFields& fields, uint32_t m);
// The block after the first anchor (256), rounded up to a whole partition packet.
int64_t AnchorAreaEnd(const RevisionFields& fields, uint32_t m);

bool IsWriteOnceMedium(uint32_t m);
// Whether the partition spans the whole medium and the structures are grouped into tracks.
bool UsesTrackLayout(uint32_t m, uint32_t specialMode);
bool MakeWritable(uint32_t partitionType, uint32_t specialMode, uint32_t m);
bool UsesSpaceBitmap(uint32_t partitionType, uint32_t specialMode, uint32_t m);
AccessType GetAccessType(const RevisionFields& fields, uint32_t m);
const wchar_t* AccessTypeName(uint32_t type);
bool UsesMetadataPartition(const RevisionFields& fields, uint32_t m);
bool UsesMetadataBitmap(const RevisionFields& fields, uint32_t m);
bool UsesExtendedFileEntry(UdfRevision revision);
bool IsNonPhysicalPartition(uint32_t partitionType);
bool IsDvdVideoMode(uint32_t specialMode);
// The spare packets of a sparing table.
uint32_t GetSparePacketCount(uint32_t specialMode);

// The written form of a unique id: the values whose low 32 bits would be 0 to 15, which UDF
// keeps for the root and its streams, are skipped.
uint64_t MapUniqueId(uint64_t value);
// value (not negative) rounded up to a multiple of multiple; a multiple below 1 leaves it.
int64_t RoundUpToMultiple(int64_t value, int64_t multiple);
SectorAddress AddSectorAddress(SectorAddress address, int64_t sectors);

}  // namespace udf
