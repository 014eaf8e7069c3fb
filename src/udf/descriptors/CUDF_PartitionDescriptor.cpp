/*
 * Presets the partition's flags and identifiers in the zeroed body and later swaps the contents
 * identifier for another revision; location, length and access type are left to be set through
 * GetBody().
 */
#include "udf/descriptors/CUDF_PartitionDescriptor.h"

namespace {

// ECMA-167 3/10.5.3 bit 0: space is allocated to the partition.
constexpr uint16_t kAllocated = 1;
// ECMA-167 1/7.4.1 bit 1 of an identifier's flags.
constexpr uint8_t kProtectedContents = 0x02;

}  // namespace

CUDF_PartitionDescriptor::CUDF_PartitionDescriptor(uint8_t osClass, bool isProtected,
                                                   int serialFlag)
    : CUDF_FixedDescriptor(serialFlag) {
  udf::PartitionDescriptorBody& body = GetBody();
  body.partitionFlags = kAllocated;
  body.partitionContents = udf::MakePartitionContentsIdentifier(udf::kUdf102);
  body.partitionContents.flags = isProtected ? kProtectedContents : 0;
  body.implementationIdentifier = udf::MakeImplementationIdentifier(osClass);
}

void CUDF_PartitionDescriptor::SetContentsRevision(udf::UdfRevision revision) {
  udf::EntityIdentifierRecord& contents = GetBody().partitionContents;
  // The new identifier replaces the whole record, flags included, so the protection mark set by
  // the constructor is saved first and put back.
  const uint8_t flags = contents.flags;
  contents = udf::MakePartitionContentsIdentifier(revision);
  contents.flags = flags;
}
