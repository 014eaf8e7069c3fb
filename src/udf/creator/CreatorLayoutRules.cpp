/*
 * Turns the parameters into one record of sizes and switches, so that the builders work from the
 * same answers instead of asking the parameter rules again. The record is derived first; the rules
 * for the volume descriptor sequences are then copied from it, with the volume name as the one
 * thing still read from the parameters.
 */
#include "udf/creator/CreatorLayoutRules.h"

#include "udf/settings/GeneratorParameters.h"
#include "udf/descriptors/NameRules.h"
#include "udfgen/CFileSystemNameBuffer.h"

namespace udf {

CreatorLayoutRules DeriveCreatorLayoutRules(const GeneratorParameters& parameters) {
  const RevisionFields& fields = parameters.revisionFields;
  const uint32_t m = parameters.discTypeMask;
  CreatorLayoutRules rules;
  rules.revision = fields.revision;
  rules.specialMode = fields.specialMode;
  rules.blockSize = parameters.bytesPerSector;
  rules.isVirtual = fields.partitionType == kPartitionVirtual;
  rules.volumeAlignment = PartitionPacketLength(fields, m);
  rules.sparingPacketLength = SparingPacketLength(m, fields.revision);
  rules.alignmentUnitSize = AlignmentUnitSize(m);
  rules.allocationUnitSize = AllocationUnitSize(m);
  const bool sparable = fields.partitionType == kPartitionSparable;
  // Reads two fields of the record itself, so both must be set above. A sparable partition has to
  // end on whole sparing packets; the others end on an alignment unit.
  rules.trailerPacket = sparable ? rules.sparingPacketLength : rules.alignmentUnitSize;
  rules.eccBlockLength = EccBlockLength(m);
  rules.accessType = GetAccessType(fields, m);
  rules.makeWritable = MakeWritable(fields.partitionType, fields.specialMode, m);
  rules.trackLayout = UsesTrackLayout(m, fields.specialMode);
  rules.metadataPartition = UsesMetadataPartition(fields, m);
  rules.metadataBitmap = UsesMetadataBitmap(fields, m);
  rules.unallocatedSpaceBitmap = UsesSpaceBitmap(fields.partitionType, fields.specialMode, m);
  rules.extendedEntries = UsesExtendedFileEntry(fields.revision);
  return rules;
}

CFSStructureVDS::Rules GetVolumeDescriptorRules(const CreatorLayoutRules& rules,
                                                const GeneratorParameters& parameters) {
  CFSStructureVDS::Rules vds;
  vds.makeWritable = rules.makeWritable;
  vds.accessType = rules.accessType;
  vds.usesSpaceBitmap = rules.unallocatedSpaceBitmap;
  vds.usesMetadataPartition = rules.metadataPartition;
  // The descriptor rules hold narrower types than the record's 64-bit lengths, so a packet length
  // or alignment unit above 65535 blocks would lose its upper bits here.
  vds.sparingPacketLength = static_cast<uint16_t>(rules.sparingPacketLength);
  vds.allocationUnitSize = static_cast<uint32_t>(rules.allocationUnitSize);
  vds.alignmentUnitSize = static_cast<uint16_t>(rules.alignmentUnitSize);
  const CFileSystemNameBuffer* volumeId = parameters.volumeId;
  // Without a volume name the rule gets a null pointer and length 0.
  vds.keepsPlainName = KeepsPlainName(volumeId ? volumeId->GetData() : nullptr,
                                      volumeId ? volumeId->GetLength() : 0, rules.specialMode,
                                      parameters.allowUnicodeLabels);
  return vds;
}

}  // namespace udf
