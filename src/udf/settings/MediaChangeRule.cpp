#include "udf/settings/MediaChangeRule.h"

#include "udf/settings/GeneratorParameters.h"
#include "udf/settings/MediumSets.h"
#include "udf/settings/ParameterRules.h"

namespace udf {

namespace {

bool HasAny(uint32_t mask, uint32_t media) { return (mask & media) != 0; }

// Leaving a family of media changes block sizes, ECC blocks and sparing packets.
bool LeavesFamily(uint32_t keptMask, uint32_t newMask, uint32_t family) {
  return HasAny(keptMask, family) && !HasAny(newMask, family);
}

// A fixed-size layout that the technology's redundancy data was fitted to.
bool CapacityMatters(const PreparedMedium& prepared, uint32_t newMask) {
  const uint32_t specialMode = prepared.parameters->revisionFields.specialMode;
  return prepared.technology && !UsesTrackLayout(prepared.discTypeMask, specialMode) &&
         !UsesTrackLayout(newMask, specialMode) &&
         !HasAny(prepared.discTypeMask, kRandomWritableMedia) &&
         !HasAny(newMask, kRandomWritableMedia);
}

// Sparing packets and the metadata partition's units follow the medium's family.
bool DependsOnFamily(const PreparedMedium& prepared) {
  if (prepared.technology) return true;
  const RevisionFields& fields = prepared.parameters->revisionFields;
  return fields.partitionType == kPartitionSparable || fields.revision >= kUdf250;
}

}  // namespace

bool NeedsNewLayout(const PreparedMedium& prepared, uint32_t newMask, uint32_t sessionStart,
                    uint32_t capacity) {
  const GeneratorParameters* parameters = prepared.parameters;
  if (!parameters) return false;
  const uint32_t keptMask = prepared.discTypeMask;
  if (parameters->sessionStart.GetSector() != static_cast<int64_t>(sessionStart)) return true;
  if (HasAny(keptMask | newMask, kMediumDvdRDl)) return true;
  if (CapacityMatters(prepared, newMask) &&
      parameters->totalCapacity != static_cast<int64_t>(capacity))
    return true;
  if (HasAny(newMask, kRandomWritableMedia) != HasAny(keptMask, kRandomWritableMedia)) return true;
  if (!DependsOnFamily(prepared)) return false;
  return LeavesFamily(keptMask, newMask, kWritableCdMedia) ||
         LeavesFamily(keptMask, newMask, kWritableDvdMedia) ||
         LeavesFamily(keptMask, newMask, kBdMedia);
}

}  // namespace udf
