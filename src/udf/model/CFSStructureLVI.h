#pragma once
#include <cstdint>

#include "portable/CPortableTime.h"
#include "udf/model/CFSStructureUDF.h"
#include "udf/partitions/IPartition.h"
#include "udf/descriptors/RevisionFields.h"

class CUDF_LogicalVolumeIntegrityDescriptor;

namespace udf {

class CFSStructureSpaceBitmap;

// The logical volume integrity extent: the integrity descriptor in its first block, a
// terminating descriptor in its second, zeros up to its end. It reports the volume's counts and
// each partition's free space as the layout stands when it is written.
class CFSStructureLVI : public CFSStructureUDF {
 public:
  // revisionFields: read when written, since the next unique id rises during the compilation
  // walk. accessType: the medium's access type (0 pseudo-overwritable ... 4 overwritable);
  // usesMetadataPartition: whether the volume has a metadata partition, whose composite is
  // metadataPartition. None of the pointers is owned; the bitmaps and the metadata partition
  // may be null.
  CFSStructureLVI(const RevisionFields* revisionFields, uint32_t accessType,
                  bool usesMetadataPartition, const CPortableTime& recordingTime, uint32_t osClass,
                  const IFSStructureUDF* metadataPartition, IPartition* partition,
                  const CFSStructureSpaceBitmap* spaceBitmap,
                  const CFSStructureSpaceBitmap* metadataSpaceBitmap);

  // What the compilation walk counted; the unique id count is added to the next unique id of
  // the revision fields.
  void SetCounts(uint64_t uniqueIdCount, uint64_t numberOfDirectories, uint64_t numberOfFiles);

  // Four blocks on rewritable and overwritable media, two on the others.
  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  uint64_t GetWrittenNextUniqueId() const;
  uint32_t GetFreeSpace(const CFSStructureSpaceBitmap* bitmap, const IPositionManager& pm,
                        int64_t blockSize) const;
  bool FillImplementationUse(CUDF_LogicalVolumeIntegrityDescriptor& descriptor) const;
  bool AddPartitions(CUDF_LogicalVolumeIntegrityDescriptor& descriptor, const IPositionManager& pm,
                     int64_t blockSize) const;

  const RevisionFields* m_revisionFields;
  uint32_t m_accessType;
  bool m_usesMetadataPartition;
  CPortableTime m_recordingTime;
  uint32_t m_osClass;
  const IFSStructureUDF* m_metadataPartition;
  IPartition* m_partition;
  const CFSStructureSpaceBitmap* m_spaceBitmap;
  const CFSStructureSpaceBitmap* m_metadataSpaceBitmap;
  uint64_t m_uniqueIdCount = 0;
  uint64_t m_numberOfDirectories = 0;
  uint64_t m_numberOfFiles = 0;
};

}  // namespace udf
