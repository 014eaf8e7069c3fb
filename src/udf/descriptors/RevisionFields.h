#pragma once
#include <cstdint>

#include "udf/descriptors/UdfRevision.h"

namespace udf {

enum PartitionType : uint32_t { kPartitionPhysical = 0, kPartitionSparable = 1, kPartitionVirtual = 2 };

enum SpecialMode : uint32_t {
  kModeNone = 0,
  kModeDVDVideo = 1,
  kModeDVDPlusVR = 2,
  kModeDVDMinusVR = 3,
  kModeBD_VIDEO = 4,
  kModeBD_VIDEO_BDR_LOW = 5,
  kModeUnnamed6 = 6,
  kModeHDDVDVideoVR = 7,
  kModePseudoOverWrite = 8,
};

// The part of the generator parameters that every descriptor writer reads.
struct RevisionFields {
  UdfRevision revision = kUdf102;
  uint32_t partitionType = kPartitionPhysical;
  uint32_t specialMode = kModeNone;
  // The smallest unique id that no imported file entry holds.
  int64_t nextUniqueId = 0;
};

}  // namespace udf
