#pragma once
#include <vector>

class CProgress;
class DVDVideoAligner;
class GeneratorParameters;

namespace udf {

class CKVLState;
class IFSStructureUDF;
class IPositionManager;
class ISerialisationProgress;
class IStructureTree;
struct CreatorResult;

// Builds every region of the image from the parameters and the compilation they name, into
// result, for the composer to place: the volume structure, the partitions with the file set,
// the directory tree and the file data, the space bitmaps, the metadata files and the trailer.
// False, with the result left empty, when the layout cannot be built: a setting this generator
// does not support (each named in an error entry), a compilation it cannot record, or an abort.
// The ECC blocks remapped for layer-jump recording are appended to remaps.
bool CreateUDFStructures(CProgress* progress, IStructureTree* tree, IPositionManager* pm,
                         GeneratorParameters* parameters, bool fixedStart, CKVLState* technology,
                         DVDVideoAligner* aligner, ISerialisationProgress* serialisationProgress,
                         CreatorResult* result, std::vector<IFSStructureUDF*>* remaps);

}  // namespace udf
