#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "udf/descriptors/UdfRevision.h"

namespace udf {

// ECMA-167 2/9.1: the untagged descriptors of the volume recognition sequence, 2048 bytes each.
struct VolumeStructureDescriptorRecord {
  uint8_t structureType;
  char standardIdentifier[5];
  uint8_t structureVersion;
  uint8_t structureData[2041];
};

static_assert(sizeof(VolumeStructureDescriptorRecord) == 2048);
static_assert(offsetof(VolumeStructureDescriptorRecord, standardIdentifier) == 1);
static_assert(offsetof(VolumeStructureDescriptorRecord, structureVersion) == 6);

inline constexpr std::string_view kBeginningExtendedArea = "BEA01";    // 2/9.2
inline constexpr std::string_view kTerminatingExtendedArea = "TEA01";  // 2/9.3
inline constexpr std::string_view kNsr02 = "NSR02";                    // 3/9.1, 2nd edition
inline constexpr std::string_view kNsr03 = "NSR03";                    // 3/9.1, 3rd edition

// The NSR descriptor a revision's volume announces: the same split as the descriptor version.
std::string_view GetNsrIdentifier(UdfRevision revision);

// Structure type 0 and version 1, as BEA01, NSR02/NSR03 and TEA01 all have them; the rest zero.
// The identifier's first five characters are kept.
VolumeStructureDescriptorRecord MakeVolumeStructureDescriptor(std::string_view identifier);

}  // namespace udf
