#pragma once
#include <cstdint>

#include "portable/CPortableTime.h"
#include "udf/model/CFSStructureUDF.h"
#include "udf/partitions/IPartition.h"
#include "udf/descriptors/RevisionFields.h"

class CFileSystemNameBuffer;
class CUDF_DescriptorTag;
class CUDF_ImplementationUseVolumeDescriptor;
class CUDF_LogicalVolumeDescriptor;
class CUDF_PartitionDescriptor;
class CUDF_PrimaryVolumeDescriptor;

namespace udf {

class CFSStructurePartitionMember;

// One volume descriptor sequence of 16 blocks: primary, implementation use (UDF LV Info),
// partition, logical volume with its partition maps, unallocated space and terminating
// descriptor, one a block from the sequence's own block on. The main and the reserve sequence
// are two of these built alike; only their tag locations differ.
class CFSStructureVDS : public CFSStructureUDF {
 public:
  // What the generator parameters' rules answer for this image; the creator works them out
  // when it builds the sequences.
  struct Rules {
    bool makeWritable = false;           // MakeWritable
    uint32_t accessType = 0;             // GetAccessType (ECMA-167 3/10.5.7)
    bool usesSpaceBitmap = false;        // UsesSpaceBitmap
    bool usesMetadataPartition = false;  // UsesMetadataPartition
    uint16_t sparingPacketLength = 0;    // SparingPacketLength
    uint32_t allocationUnitSize = 0;     // AllocationUnitSize
    uint16_t alignmentUnitSize = 0;      // AlignmentUnitSize
    // KeepsPlainName of the volume identifier, the special mode and the Unicode-labels
    // setting: the identifiers are written 8-bit.
    bool keepsPlainName = false;
  };

  // The structures the descriptors point at, none owned. The integrity extent and the file
  // set are always needed; the others where the partition type and the rules ask for them.
  struct References {
    const IFSStructureUDF* integrityExtent = nullptr;
    const CFSStructurePartitionMember* fileSet = nullptr;
    const IFSStructureUDF* spaceBitmap = nullptr;
    const IFSStructureUDF* metadataFile = nullptr;
    // Kept beside the files of the metadata partition; the descriptors read nothing from it.
    const IFSStructureUDF* metadataPartition = nullptr;
    const IFSStructureUDF* metadataMirrorFile = nullptr;
    const IFSStructureUDF* metadataBitmapFile = nullptr;
    const IFSStructureUDF* sparingTable1 = nullptr;
    const IFSStructureUDF* sparingTable2 = nullptr;
  };

  static constexpr int64_t kBlockCount = 16;

  // A revision that cannot carry the partition type (sparable or virtual at 1.02, a metadata
  // partition before 2.50 or beside a virtual one) and a missing revision record, integrity
  // extent, file set or partition are refused here, while the layout is built
  // (std::invalid_argument, after a fatal entry on the error list). The revision fields and
  // the volume identifier are not owned.
  CFSStructureVDS(const RevisionFields* revisionFields, const Rules& rules,
                  const CPortableTime& recordingTime, uint32_t osClass,
                  const CFileSystemNameBuffer* volumeIdentifier, const References& references,
                  IPartition* partition, bool duplicateMetadata);

  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  // False without an error when a structure the rules need (space bitmap, sparing tables,
  // metadata file and mirror) is missing, or, after an error entry, when a descriptor cannot
  // be serialised. A position or size that a 32-bit field cannot hold is a layout fault; a map
  // table that cannot grow throws std::runtime_error "Out of Memory" after its entry.
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  struct Placement {
    const IPositionManager& pm;
    int64_t blockSize;
    uint32_t firstBlock;
  };

  void RequireSoundLayout() const;
  uint32_t FindFirstBlock(const IPositionManager& pm, int64_t blockSize) const;
  void Prepare(CUDF_DescriptorTag& descriptor, const Placement& at, uint32_t index) const;
  int SerialFlag() const;
  uint8_t OsClassByte() const;
  void WriteIdentifier(unsigned char* field, uint32_t n) const;
  int64_t BlockInPartition(const IFSStructureUDF& structure, const Placement& at) const;

  void FillPrimary(CUDF_PrimaryVolumeDescriptor& pvd, const Placement& at) const;
  void FillImplementationUse(CUDF_ImplementationUseVolumeDescriptor& iuvd,
                             const Placement& at) const;
  bool FillPartition(CUDF_PartitionDescriptor& pd, const Placement& at) const;
  bool FillLogicalVolume(CUDF_LogicalVolumeDescriptor& lvd, const Placement& at) const;
  bool AddPartitionMaps(CUDF_LogicalVolumeDescriptor& lvd, const Placement& at) const;
  void AddSparableMap(CUDF_LogicalVolumeDescriptor& lvd, const Placement& at) const;
  void AddMetadataMap(CUDF_LogicalVolumeDescriptor& lvd, const Placement& at) const;

  const RevisionFields* m_revisionFields;
  Rules m_rules;
  CPortableTime m_recordingTime;
  uint32_t m_osClass;
  const CFileSystemNameBuffer* m_volumeIdentifier;
  References m_references;
  IPartition* m_partition;
  bool m_duplicateMetadata;
};

}  // namespace udf
