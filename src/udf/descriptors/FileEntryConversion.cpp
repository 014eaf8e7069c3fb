/*
 * Turns an extended file entry into a plain one. ConvertToFileEntry first does everything that can
 * be refused, the size comparison and the copying of both byte areas into local arrays, and only
 * then writes to the target: the tag values, the shared fields and finally the arrays.
 */
#include "udf/descriptors/FileEntryConversion.h"

#include <new>

namespace udf {

namespace {

// The tag's checksum, CRC and CRC length are not carried over here; they depend on the bytes of
// the descriptor they belong to.
void CopyTag(const CUDF_DescriptorTag& from, CUDF_DescriptorTag& to) {
  to.SetVersion(from.GetVersion());
  to.SetSerialNumber(from.GetSerialNumber());
  to.SetTagLocation(from.GetTagLocation());
}

// The two bodies are different record types, so the fields are assigned one by one; a field
// missing from this list keeps the target's old value.
void CopyFields(const ExtendedFileEntryBodyRecord& from, FileEntryBodyRecord& to) {
  to.icbTag = from.icbTag;
  to.uid = from.uid;
  to.gid = from.gid;
  to.permissions = from.permissions;
  to.fileLinkCount = from.fileLinkCount;
  to.recordFormat = from.recordFormat;
  to.recordDisplayAttributes = from.recordDisplayAttributes;
  to.recordLength = from.recordLength;
  to.informationLength = from.informationLength;
  to.logicalBlocksRecorded = from.logicalBlocksRecorded;
  to.accessTime = from.accessTime;
  to.modificationTime = from.modificationTime;
  to.attributeTime = from.attributeTime;
  to.checkpoint = from.checkpoint;
  to.extendedAttributeIcb = from.extendedAttributeIcb;
  to.implementationIdentifier = from.implementationIdentifier;
  to.uniqueId = from.uniqueId;
}

}  // namespace

bool ConvertToFileEntry(const CUDF_ExtendedFileEntry& extended, CUDF_FileEntry& entry) {
  const ExtendedFileEntryBodyRecord& from = extended.Fields();
  if (from.objectSize != from.informationLength) return false;
  CDynArray<unsigned char> extendedAttributes;
  CDynArray<unsigned char> allocationDescriptors;
  try {
    extendedAttributes.assign(extended.ExtendedAttributes().begin(),
                              extended.ExtendedAttributes().end());
    allocationDescriptors.assign(extended.AllocationDescriptors().begin(),
                                 extended.AllocationDescriptors().end());
  } catch (const std::bad_alloc&) {
    // The target has not been touched yet, so running out of memory leaves it as it was.
    return false;
  }
  CopyTag(extended, entry);
  CopyFields(from, entry.Fields());
  // The finished copies are exchanged with the target's arrays, whose former contents go away with
  // the locals on return.
  entry.ExtendedAttributes().swap(extendedAttributes);
  entry.AllocationDescriptors().swap(allocationDescriptors);
  return true;
}

}  // namespace udf
