#pragma once
#include <ctime>

#include "udf/model/CFSStructurePartitionMember.h"
#include "udf/descriptors/RevisionFields.h"

class CFileSystemNameBuffer;
class CUDF_FileSetDescriptor;

namespace udf {

class CFSStructureFE;

// The file set descriptor at the start of the logical volume, pointing at the root directory's
// entry and, from revision 2.00 on, at the system stream directory's; in the DVD-Video modes a
// terminating descriptor follows in a second block.
class CFSStructureFSD : public CFSStructurePartitionMember {
 public:
  // Nothing is owned; streamDirectoryEntry may be null before revision 2.00. recordingTime is a
  // local broken-down time.
  CFSStructureFSD(IPartition* partition, const RevisionFields* revisionFields,
                  const CFSStructureFE* rootEntry, const CFSStructureFE* streamDirectoryEntry,
                  const std::tm& recordingTime, const CFileSystemNameBuffer* volumeId,
                  bool allowUnicodeLabels);

  // Two blocks in the DVD-Video modes, else one.
  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  bool EndsWithTerminator() const;
  void SetIdentifiers(CUDF_FileSetDescriptor& descriptor) const;

  const RevisionFields* m_revisionFields;
  const CFSStructureFE* m_rootEntry;
  const CFSStructureFE* m_streamDirectoryEntry;
  std::tm m_recordingTime;
  const CFileSystemNameBuffer* m_volumeId;
  bool m_allowUnicodeLabels;
};

}  // namespace udf
