#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "udf/partitions/BlockAddress.h"
#include "udf/model/FileEntryTimes.h"
#include "udf/model/IExtent.h"
#include "udf/descriptors/RevisionFields.h"

namespace udf {

class IPositionManager;

// What a file entry records that does not follow from the layout.
struct FileEntrySettings {
  // Not owned; read when the entry is built.
  const RevisionFields* revisionFields = nullptr;
  FileEntryTimes times;
  // Every file holds these settings, so each field is as wide as the descriptor records it.
  uint8_t osClass = 0;
  uint8_t fileType = 0;
  // Bits 0-2 choose short (0) or long allocation descriptors; the entry records the form it
  // writes.
  uint16_t icbFlags = 0;
  bool makeWritable = false;
  bool withExtendedAttributes = false;
  // An extended file entry rather than a plain one.
  bool extended = false;
};

// The bytes of the entry at ownAddress with one allocation descriptor for each extent, in order,
// or several for an extent longer than one descriptor can describe. Nothing when a descriptor
// cannot be stored (an error is added) or the plain form cannot carry the entry.
std::optional<std::vector<unsigned char>> BuildFileEntryDescriptor(
    const FileEntrySettings& settings, const BlockAddress& ownAddress, uint32_t linkCount,
    uint64_t uniqueId, std::span<const std::unique_ptr<IExtent>> extents,
    const IPositionManager& pm, int64_t blockSize);

// The length of those bytes, from the extents' lengths alone.
int64_t GetFileEntryDescriptorLength(const FileEntrySettings& settings,
                                     std::span<const std::unique_ptr<IExtent>> extents,
                                     const IPositionManager& pm, int64_t blockSize);

}  // namespace udf
