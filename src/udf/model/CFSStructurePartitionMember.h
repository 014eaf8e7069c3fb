#pragma once
#include "udf/model/CFSStructureUDF.h"
#include "udf/partitions/IPartition.h"

namespace udf {

// A structure that lives inside a partition. The partition is not owned: every file has several
// members, so the structure tree keeps the partitions for as long as it keeps its structures.
class CFSStructurePartitionMember : public CFSStructureUDF {
 public:
  CFSStructurePartitionMember(std::wstring name, IPartition* partition);
  template <size_t N>
  CFSStructurePartitionMember(const wchar_t (&literalName)[N], IPartition* partition)
      : CFSStructureUDF(literalName), m_partition(partition) {}

  IPartition* GetPartition() const { return m_partition; }

 protected:
  // For a subclass that gives its name itself.
  explicit CFSStructurePartitionMember(IPartition* partition);

 private:
  IPartition* m_partition;
};

}  // namespace udf
