#pragma once
#include "udf/model/CFSStructureCompositeT.h"
#include "udf/model/CFSStructurePartitionMember.h"

namespace udf {

// A group of members of one partition.
class CFSStructureCompositeP : public CFSStructureCompositeT<CFSStructurePartitionMember> {
 public:
  CFSStructureCompositeP(IStructureTree* tree, std::wstring name,
                         IPartition* partition, ISerialisationProgress* progress);

  void Accept(IFSStructureVisitor& visitor) override;
};

}  // namespace udf
