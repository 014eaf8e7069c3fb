/*
 * Runs the whole layout in one call: a temporary LayoutComposer takes the arguments, composes and
 * is gone, so its results remain only in what the pointers passed in refer to.
 */
#include "udf/creator/Compose.h"

#include "udf/creator/LayoutComposer.h"

namespace udf {

void Compose(CFSStructureComposite* fileSystem, ISerialisationProgress* progress,
             IStructureTree* tree, IPositionManager* pm, GeneratorParameters* parameters,
             CKVLState* technology, DVDVideoAligner* aligner, CreatorResult* result,
             IRecorder* recorder, std::vector<StructureGroup>* groups,
             std::vector<IFSStructureUDF*>* regions) {
  LayoutComposer(fileSystem, progress, tree, pm, parameters, technology, aligner, result, recorder,
                 groups, regions)
      .Compose();
}

}  // namespace udf
