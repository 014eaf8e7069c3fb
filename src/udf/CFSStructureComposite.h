#pragma once
#include "udf/CFSStructureCompositeT.h"
#include "udf/CFSStructureUDF.h"

namespace udf {

// A named region of the volume outside any partition.
class CFSStructureComposite : public CFSStructureCompositeT<CFSStructureUDF> {
 public:
  void Accept(IFSStructureVisitor& visitor) override;

 protected:
  CFSStructureComposite(IStructureTree* tree, std::wstring name, ISerialisationProgress* progress);
};

}  // namespace udf
