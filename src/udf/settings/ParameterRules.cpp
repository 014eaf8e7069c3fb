#include "udf/settings/ParameterRules.h"

#include <algorithm>
#include <initializer_list>

#include "udf/settings/MediumSets.h"

namespace udf {

namespace {

constexpr uint32_t kShortPacket = 16;
constexpr uint32_t kLongPacket = 32;
constexpr int64_t kBlockAfterFirstAnchor = 257;
// UDF keeps unique ids whose low 32 bits are 0 to 15 for the root and its streams.
constexpr uint64_t kReservedUniqueIds = 16;
constexpr uint64_t kUsableUniqueIdsPerWrap = (uint64_t{1} << 32) - kReservedUniqueIds;

bool HasAny(uint32_t m, uint32_t media) { return (m & media) != 0; }

bool IsOneOf(uint32_t m, std::initializer_list<uint32_t> media) {
  return std::find(media.begin(), media.end(), m) != media.end();
}

bool IsPseudoOverwriteMode(uint32_t specialMode) {
  return specialMode == kModePseudoOverWrite || specialMode == kModeBD_VIDEO_BDR_LOW;
}

}  // namespace

uint32_t EccBlockLength(uint32_t m) { return HasAny(m, kDvdMedia) ? kShortPacket : kLongPacket; }

uint32_t SparingPacketLength(uint32_t m, UdfRevision revision) {
  if (revision <= kUdf200) return kLongPacket;
  return HasAny(m, kWritableDvdMedia) ? kShortPacket : kLongPacket;
}

uint32_t AlignmentUnitSize(uint32_t m) {
  return std::max(EccBlockLength(m), SparingPacketLength(m, kUdf250));
}

uint32_t AllocationUnitSize(uint32_t m) { return std::max(AlignmentUnitSize(m), kLongPacket); }

uint32_t PartitionPacketLength(const RevisionFields& fields, uint32_t m) {
  if (fields.partitionType == kPartitionSparable) return SparingPacketLength(m, fields.revision);
  if (fields.revision >= kUdf250) return AlignmentUnitSize(m);
  return 1;
}

int64_t AnchorAreaEnd(const RevisionFields& fields, uint32_t m) {
  return RoundUpToMultiple(kBlockAfterFirstAnchor, PartitionPacketLength(fields, m));
}

bool IsWriteOnceMedium(uint32_t m) { return HasAny(m, kWriteOnceMedia); }

bool UsesTrackLayout(uint32_t m, uint32_t specialMode) {
  if (!IsOneOf(specialMode,
               {kModeHDDVDVideoVR, kModeBD_VIDEO, kModeBD_VIDEO_BDR_LOW, kModePseudoOverWrite}))
    return false;
  if (IsOneOf(m, {kMediumBdRe, kMediumBdReDl, kMediumHdDvdRam, kMediumDvdPlusRw, kMediumDvdRam}))
    return true;
  return HasAny(m, kBdRMedia) && IsPseudoOverwriteMode(specialMode);
}

bool MakeWritable(uint32_t partitionType, uint32_t specialMode, uint32_t m) {
  if (IsNonPhysicalPartition(partitionType)) return true;
  if (specialMode == kModeDVDMinusVR || IsPseudoOverwriteMode(specialMode)) return true;
  if (specialMode == kModeBD_VIDEO) return !IsWriteOnceMedium(m) && m != kMediumDvdRw;
  return false;
}

bool UsesSpaceBitmap(uint32_t partitionType, uint32_t specialMode, uint32_t m) {
  return MakeWritable(partitionType, specialMode, m) && partitionType != kPartitionVirtual &&
         !IsPseudoOverwriteMode(specialMode);
}

AccessType GetAccessType(const RevisionFields& fields, uint32_t m) {
  if (!MakeWritable(fields.partitionType, fields.specialMode, m)) return kAccessReadOnly;
  if (IsPseudoOverwriteMode(fields.specialMode))
    return fields.revision >= kUdf260 ? kAccessPseudoOverwritable : kAccessReadOnly;
  if (IsWriteOnceMedium(m) || fields.partitionType == kPartitionVirtual) return kAccessWriteOnce;
  if (fields.revision >= kUdf250) return kAccessOverwritable;
  if (fields.specialMode == kModeDVDMinusVR && m == kMediumDvdRam) return kAccessOverwritable;
  return kAccessRewritable;
}

const wchar_t* AccessTypeName(uint32_t type) {
  switch (type) {
    case kAccessPseudoOverwritable:
      return L"Pseudo-Overwritable";
    case kAccessReadOnly:
      return L"Read-only";
    case kAccessWriteOnce:
      return L"Write-Once";
    case kAccessRewritable:
      return L"Rewritable";
    case kAccessOverwritable:
      return L"Overwritable";
    default:
      return L"Unknown";
  }
}

bool UsesMetadataPartition(const RevisionFields& fields, uint32_t m) {
  if (fields.revision < kUdf250 || fields.partitionType == kPartitionVirtual) return false;
  const AccessType access = GetAccessType(fields, m);
  return access == kAccessPseudoOverwritable || access == kAccessReadOnly ||
         access == kAccessOverwritable;
}

bool UsesMetadataBitmap(const RevisionFields& fields, uint32_t m) {
  return UsesMetadataPartition(fields, m) && GetAccessType(fields, m) == kAccessOverwritable;
}

bool UsesExtendedFileEntry(UdfRevision revision) { return revision >= kUdf200; }

bool IsNonPhysicalPartition(uint32_t partitionType) {
  return partitionType == kPartitionSparable || partitionType == kPartitionVirtual;
}

bool IsDvdVideoMode(uint32_t specialMode) {
  return IsOneOf(specialMode, {kModeDVDVideo, kModeDVDPlusVR, kModeDVDMinusVR});
}

uint32_t GetSparePacketCount(uint32_t specialMode) {
  return specialMode == kModeDVDMinusVR ? 512 : 32;
}

uint64_t MapUniqueId(uint64_t value) {
  return value + kReservedUniqueIds * (value / kUsableUniqueIdsPerWrap + 1);
}

int64_t RoundUpToMultiple(int64_t value, int64_t multiple) {
  if (multiple < 1) return value;
  const int64_t remainder = value % multiple;
  return remainder == 0 ? value : value - remainder + multiple;
}

SectorAddress AddSectorAddress(SectorAddress address, int64_t sectors) {
  return SectorAddress(address.GetSector() + sectors);
}

}  // namespace udf
