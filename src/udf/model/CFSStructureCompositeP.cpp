/*
 * Binds the shared composite template to partition members: the constructor also hands the
 * partition to the base, and Accept reports the group through VisitCompositeP, so visitors can
 * tell it from a plain composite.
 */
#include "udf/model/CFSStructureCompositeP.h"

#include "udf/model/IFSStructureVisitor.h"

namespace udf {

CFSStructureCompositeP::CFSStructureCompositeP(IStructureTree* tree, std::wstring name,
                                               IPartition* partition,
                                               ISerialisationProgress* progress)
    : CFSStructureCompositeT<CFSStructurePartitionMember>(tree, progress, std::move(name),
                                                          partition) {}

void CFSStructureCompositeP::Accept(IFSStructureVisitor& visitor) { visitor.VisitCompositeP(this); }

}  // namespace udf
