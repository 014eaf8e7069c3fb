/*
 * Builds the 2048-byte records of the volume recognition sequence and picks the NSR identifier for
 * a revision.
 */
#include "udf/descriptors/VolumeStructureDescriptor.h"

#include <algorithm>

#include "udf/descriptors/DescriptorTagRules.h"

namespace udf {

namespace {

constexpr uint8_t kStructureVersion = 1;

}  // namespace

std::string_view GetNsrIdentifier(UdfRevision revision) {
  return GetDescriptorVersion(revision) == 2 ? kNsr02 : kNsr03;
}

VolumeStructureDescriptorRecord MakeVolumeStructureDescriptor(std::string_view identifier) {
  VolumeStructureDescriptorRecord record{};
  // A shorter identifier is followed by zero bytes; one of five characters fills the field with no
  // terminator.
  const size_t length = std::min(identifier.size(), sizeof record.standardIdentifier);
  std::copy_n(identifier.begin(), length, record.standardIdentifier);
  record.structureVersion = kStructureVersion;
  return record;
}

}  // namespace udf
