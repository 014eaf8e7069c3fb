#pragma once
#include <cstdint>

#include "udf/descriptors/UdfRevision.h"

namespace udf {

class CFSStructureComposite;
class CFSStructureISOFS;
class CKVLState;
class CFSStructureVMSInfo;
class IFakedNextWritableAddress;
class ISerialisationProgress;
class IStructureTree;

// The "UDF Header" composite at the start of the volume: 15 reserved blocks, the multisession
// information at block 15 (handed back in multisessionInfo), the volume recognition sequence at
// block 16 (after the ISO 9660 volume descriptors of a bridge), and zeros up to block 32. With a
// technology state its anchor follows the multisession information, 64 bytes into block 15.
CFSStructureComposite* BuildUDFHeader(IStructureTree* tree, CFSStructureVMSInfo** multisessionInfo,
                                      UdfRevision revision, IFakedNextWritableAddress* provider,
                                      uint32_t discTypeMask,
                                      ISerialisationProgress* serialisationProgress,
                                      int64_t blockSize, const CFSStructureISOFS* isoBridge = nullptr,
                                      CKVLState* technology = nullptr);

}  // namespace udf
