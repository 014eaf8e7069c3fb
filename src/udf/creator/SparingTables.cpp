#include "udf/creator/SparingTables.h"

#include "udf/creator/CreatorLayoutRules.h"
#include "udf/creator/CreatorPaddings.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructureSparingTable.h"
#include "udf/model/IStructureTree.h"
#include "udf/settings/GeneratorParameters.h"

namespace udf {

SparingTables AddSparingTables(IStructureTree* tree, CFSStructureCompositeP* sparingSection,
                               const GeneratorParameters& parameters,
                               const CreatorLayoutRules& rules) {
  SparingTables tables;
  tables.first = new CFSStructureSparingTable(parameters.discTypeMask, &parameters.revisionFields);
  tables.second = new CFSStructureSparingTable(parameters.discTypeMask, &parameters.revisionFields);
  tree->add(nullptr, tables.second, 0);
  const int64_t packetBytes = rules.sparingPacketLength * rules.blockSize;
  tables.spareArea = new CFSStructurePad(
      new FixedPadding(packetBytes * int64_t{tables.first->GetSparePacketCount()}));
  tables.first->SetSpareArea(tables.spareArea);
  tables.second->SetSpareArea(tables.spareArea);
  sparingSection->Add(tables.first);
  AddBoundaryPadding(*sparingSection, packetBytes);
  sparingSection->Add(tables.spareArea);
  AddBoundaryPadding(*sparingSection, rules.blockSize);
  return tables;
}

}  // namespace udf
