#pragma once
#include <cstdint>

#include "udf/descriptors/UdfRevision.h"

namespace udf {

class CFSStructureComposite;
class ISerialisationProgress;
class IStructureTree;

// The "UDF Header" composite at the start of the volume: 15 reserved blocks, the block of the
// multisession information, the volume recognition sequence at block 16, and zeros up to block
// 32. The multisession information is left empty: it is not built yet, and block 15 then holds
// zeros, as it does for a medium without emulated sessions.
CFSStructureComposite* BuildUDFHeader(IStructureTree* tree, UdfRevision revision,
                                      ISerialisationProgress* serialisationProgress,
                                      int64_t blockSize);

}  // namespace udf
