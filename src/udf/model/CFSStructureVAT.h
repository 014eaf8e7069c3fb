#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "portable/CDynArray.h"
#include "udf/descriptors/RevisionFields.h"
#include "udf/model/CFSStructurePartitionMember.h"
#include "udf/partitions/IVirtualAllocationTable.h"

class CFileSystemNameBuffer;
class CUDF_AbstractVAT;

namespace udf {

// The virtual allocation table: virtual block i is the block of the physical partition that holds
// the i-th structure it is given. It is the content of the VAT file and answers the virtual
// partition's conversions; both need the mapping built once the layout is final.
class CFSStructureVAT : public CFSStructurePartitionMember, public IVirtualAllocationTable {
 public:
  // The virtual partition the creator lays over the physical one.
  static constexpr uint32_t kVirtualPartitionNumber = 1;

  // Nothing is owned; the revision fields and the volume identifier are read when written.
  CFSStructureVAT(const RevisionFields* revisionFields, uint32_t osClass,
                  const CFileSystemNameBuffer* volumeId, bool allowUnicodeLabels,
                  IPartition* physicalPartition);
  ~CFSStructureVAT() override;

  // The structures that get virtual blocks, in the order they get them; not owned.
  void SetMappedStructures(std::vector<IFSStructureUDF*> structures, uint64_t numberOfDirectories,
                           uint64_t numberOfFiles);

  // Maps every structure onto its physical block; false (the rest unmapped) at the first one
  // that lies outside the physical partition or shares a block with one before it.
  bool BuildVAT(const IPositionManager& pm, int64_t blockSize);

  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

  // The physical block of a virtual block; -1 without an entry.
  int64_t LookUpEntry(int64_t virtualBlock) const;

  int64_t GetEntryCount() const override;
  bool ContainsVirtual(const BlockAddress& virtualBlock) const override;
  // (0, 0) while the table is not built.
  BlockAddress ToPhysical(const BlockAddress& virtualBlock) const override;
  bool ContainsPhysical(const BlockAddress& physicalBlock) const override;
  // (0, 0) for a block that no entry maps.
  BlockAddress ToVirtual(const BlockAddress& physicalBlock) const override;

 private:
  std::unique_ptr<CUDF_AbstractVAT> MakeTable() const;

  const RevisionFields* m_revisionFields;
  uint32_t m_osClass;
  const CFileSystemNameBuffer* m_volumeId;
  bool m_allowUnicodeLabels;
  std::vector<IFSStructureUDF*> m_mappedStructures;
  std::unique_ptr<CDynArray<unsigned int>> m_entries;
  // Asked once per descriptor written into the virtual partition, so a hash look-up.
  std::unordered_map<int64_t, int64_t> m_reverseMap;
  uint64_t m_numberOfDirectories = 0;
  uint64_t m_numberOfFiles = 0;
};

}  // namespace udf
