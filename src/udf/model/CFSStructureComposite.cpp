/*
 * Adds only construction and visitor dispatch to the shared composite template; handling of
 * children, sizes and writing come from CFSStructureCompositeT.
 */
#include "udf/model/CFSStructureComposite.h"

#include "udf/model/IFSStructureVisitor.h"

namespace udf {

CFSStructureComposite::CFSStructureComposite(IStructureTree* tree, std::wstring name,
                                             ISerialisationProgress* progress)
    : CFSStructureCompositeT<CFSStructureUDF>(tree, progress, std::move(name)) {}

void CFSStructureComposite::Accept(IFSStructureVisitor& visitor) { visitor.VisitComposite(this); }

}  // namespace udf
