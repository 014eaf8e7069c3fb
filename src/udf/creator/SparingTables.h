#pragma once

class GeneratorParameters;

namespace udf {

class CFSStructureCompositeP;
class CFSStructurePad;
class CFSStructureSparingTable;
class IStructureTree;
struct CreatorLayoutRules;

// The two sparing tables of a sparable partition and the spare packets they both name.
struct SparingTables {
  CFSStructureSparingTable* first = nullptr;
  CFSStructureSparingTable* second = nullptr;
  CFSStructurePad* spareArea = nullptr;
};

// Appends to the sparing section inside the partition the first table, a padding to a sparing
// packet, the spare area and a padding to a block. The second table waits at the top level of
// the tree for the trailer, so that a drive that loses one copy still finds the other.
SparingTables AddSparingTables(IStructureTree* tree, CFSStructureCompositeP* sparingSection,
                               const GeneratorParameters& parameters,
                               const CreatorLayoutRules& rules);

}  // namespace udf
