#pragma once
#include <cstdint>

#include "udf/model/CFSStructureVDS.h"
#include "udf/settings/ParameterRules.h"
#include "udf/descriptors/UdfRevision.h"

class GeneratorParameters;

namespace udf {

// The sizes and switches of one image that the creator's builders share, worked out once from
// the parameters before anything is built. Lengths are in blocks.
struct CreatorLayoutRules {
  UdfRevision revision;
  uint32_t specialMode = kModeNone;
  int64_t blockSize = 0;
  // The volume structure ends and the partition begins on a multiple of it.
  int64_t volumeAlignment = 1;
  // The partition ends on a multiple of it, in front of the trailer.
  int64_t trailerPacket = 1;
  int64_t eccBlockLength = 0;
  int64_t sparingPacketLength = 0;
  int64_t allocationUnitSize = 0;
  int64_t alignmentUnitSize = 0;
  AccessType accessType = kAccessReadOnly;
  bool makeWritable = false;
  bool trackLayout = false;
  bool metadataPartition = false;
  bool metadataBitmap = false;
  bool unallocatedSpaceBitmap = false;
  bool extendedEntries = false;
  bool isVirtual = false;
};

CreatorLayoutRules DeriveCreatorLayoutRules(const GeneratorParameters& parameters);

// What the volume descriptor sequences read of the same rules.
CFSStructureVDS::Rules GetVolumeDescriptorRules(const CreatorLayoutRules& rules,
                                                const GeneratorParameters& parameters);

}  // namespace udf
