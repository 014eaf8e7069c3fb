#pragma once
#include "udf/model/CFSStructureCompositeT.h"
#include "udf/model/CFSStructureUDF.h"

namespace udf {

// A named region of the volume outside any partition.
class CFSStructureComposite : public CFSStructureCompositeT<CFSStructureUDF> {
 public:
  CFSStructureComposite(IStructureTree* tree, std::wstring name, ISerialisationProgress* progress);

  void Accept(IFSStructureVisitor& visitor) override;
};

}  // namespace udf
