/*
 * Decides whether the bytes of a recorded file entry are complete and undamaged enough to be
 * referred to. The tag's identifier selects the layout, then the checksums are verified, and last
 * the variable areas are measured against the bytes given. Each step relies on the length checks
 * made before it.
 */
#include "udf/creator/RecordedEntryCheck.h"

#include <boost/endian/conversion.hpp>
#include <cstring>

#include "udf/descriptors/DescriptorChecksums.h"
#include "udf/descriptors/DescriptorTagRecord.h"

namespace udf {

namespace {

constexpr uint16_t kFileEntryTag = 261;
constexpr uint16_t kExtendedFileEntryTag = 266;

// ECMA-167 4/14.9 and 4/14.17: where the lengths of the two variable areas lie, and where
// those areas begin.
struct EntryForm {
  // The allocation descriptors' length follows 4 bytes later, and both fields end at fixedSize:
  // 168 + 8 = 176 and 208 + 8 = 216.
  uint32_t extendedAttributesLengthOffset;
  uint32_t fixedSize;
};
constexpr EntryForm kFileEntry{168, 176};
constexpr EntryForm kExtendedFileEntry{208, 216};

uint32_t Le32(const uint8_t* bytes) {
  // Copied rather than cast, because the host's bytes need not be aligned.
  uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return boost::endian::little_to_native(value);
}

bool AllowsExtendedEntries(UdfRevision revision) {
  return revision == kUdf200 || revision == kUdf201;
}

bool TagHolds(const uint8_t* bytes, uint32_t length) {
  DescriptorTagRecord tag;
  std::memcpy(&tag, bytes, sizeof tag);
  if (tag.tagChecksum != ComputeTagChecksum(bytes)) return false;
  const uint32_t crcLength = tag.descriptorCrcLength;
  // The subtraction cannot wrap, because the caller has already refused anything shorter than a
  // tag.
  if (crcLength > length - sizeof tag) return false;
  return tag.descriptorCrc == ComputeDescriptorCrc(bytes + sizeof tag, crcLength);
}

bool AreasFit(const uint8_t* bytes, uint32_t length, const EntryForm& form) {
  if (length < form.fixedSize) return false;
  // Held in 64 bits so that two large lengths cannot wrap to a small sum. In 2048 bytes, a File
  // Entry with 100 bytes of attributes has room for 1772 bytes of descriptors, as 176 + 100 + 1772
  // = 2048.
  const uint64_t extendedAttributes = Le32(bytes + form.extendedAttributesLengthOffset);
  const uint64_t allocationDescriptors = Le32(bytes + form.extendedAttributesLengthOffset + 4);
  return form.fixedSize + extendedAttributes + allocationDescriptors <= length;
}

}  // namespace

bool IsWholeRecordedEntry(const uint8_t* bytes, uint32_t length, UdfRevision revision) {
  if (!bytes || length < sizeof(DescriptorTagRecord)) return false;
  DescriptorTagRecord tag;
  std::memcpy(&tag, bytes, sizeof tag);
  // Stays null for any other tag, and for an extended entry at a revision that does not allow it,
  // which refuses the bytes.
  const EntryForm* form = nullptr;
  if (tag.tagIdentifier == kFileEntryTag) form = &kFileEntry;
  if (tag.tagIdentifier == kExtendedFileEntryTag && AllowsExtendedEntries(revision)) {
    form = &kExtendedFileEntry;
  }
  return form && TagHolds(bytes, length) && AreasFit(bytes, length, *form);
}

// Takes no length and reads a whole tag, so the bytes must have passed the check above first.
uint32_t GetRecordedTagLocation(const uint8_t* bytes) {
  DescriptorTagRecord tag;
  std::memcpy(&tag, bytes, sizeof tag);
  return tag.tagLocation;
}

}  // namespace udf
