#include "udf/model/CFSStructureCompositeP.h"

#include "udf/model/IFSStructureVisitor.h"

namespace udf {

CFSStructureCompositeP::CFSStructureCompositeP(IStructureTree* tree, std::wstring name,
                                               boost::shared_ptr<IPartition> partition,
                                               ISerialisationProgress* progress)
    : CFSStructureCompositeT<CFSStructurePartitionMember>(tree, progress, std::move(name),
                                                          std::move(partition)) {}

void CFSStructureCompositeP::Accept(IFSStructureVisitor& visitor) { visitor.VisitCompositeP(this); }

}  // namespace udf
