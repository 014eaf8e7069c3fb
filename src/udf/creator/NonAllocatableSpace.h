#pragma once

namespace udf {

class CFSStructureCompositeP;
class CFSStructureDirectory;
class CFSStructureFE;
struct CompilationWalkScope;

// The entry that marks the sparing tables and the spare packets as space no file may take. A
// revision 1.50 volume lists it as a hidden file of the root, later revisions as a stream of
// the system stream directory; 1.02 and the other partition types have none. The entry goes
// to "Meta Data" and into the walk context; null when there is none.
CFSStructureFE* AddNonAllocatableSpaceEntry(const CompilationWalkScope& scope);

// Names the walk context's entry in the root directory (1.50) or the system stream directory.
void LinkNonAllocatableSpaceEntry(const CompilationWalkScope& scope,
                                  CFSStructureDirectory* rootDirectory,
                                  CFSStructureDirectory* streamDirectory);

// The entry's one extent: the whole sparing section, allocated and not recorded.
void CoverSparingSection(CFSStructureFE* entry, CFSStructureCompositeP* sparingSection);

}  // namespace udf
