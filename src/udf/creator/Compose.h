#pragma once
#include <vector>

#include "udf/creator/StructureGroup.h"

class DVDVideoAligner;
class GeneratorParameters;
class IRecorder;

namespace udf {

class CFSStructureComposite;
class CKVLState;
class IFSStructureUDF;
class IPositionManager;
class ISerialisationProgress;
class IStructureTree;
struct CreatorResult;

// Places the creator's regions: "UDF File System" at the session start, the regions grouped
// into tracks, the trailer at the medium's end where the medium wants it, the partition spread
// over the whole medium on media laid out in tracks. Appends the structure groups that the
// transfer items write and the regions that the layout dump lists, and reports the number of
// groups on the calling thread's error list. Fails only by exception: udf_exception -4 when the
// image does not fit the medium, udf_exception -2 or std::runtime_error otherwise.
void Compose(CFSStructureComposite* fileSystem, ISerialisationProgress* progress,
             IStructureTree* tree, IPositionManager* pm, GeneratorParameters* parameters,
             CKVLState* technology, DVDVideoAligner* aligner, CreatorResult* result,
             IRecorder* recorder, std::vector<StructureGroup>* groups,
             std::vector<IFSStructureUDF*>* regions);

}  // namespace udf
