#pragma once
#include <cstdint>

class GeneratorParameters;

namespace udf {

class CFSStructureISOFS;
class CFSStructureVDS;
class CFSStructureVMSInfo;
class ISerialisationProgress;
class IStructureTree;
struct CreatorResult;

// For a continued disc with a fixed start: the sectors the composer places at the start of the
// medium so that a reader finds the new session there (with a bridge, its ISO 9660 volume
// descriptors in place of the recognition sequence). "Virtual Multisession Info Sector" holds a
// copy of the multisession information and a padding to a block; an anchor over the session's
// two descriptor sequences and a volume recognition sequence are left for the composer to place.
void BuildMultisessionSectors(IStructureTree* tree, const GeneratorParameters& parameters,
                              const CFSStructureVMSInfo& multisessionInfo,
                              const CFSStructureVDS* mainSequence,
                              const CFSStructureVDS* reserveSequence,
                              ISerialisationProgress* serialisationProgress, int64_t blockSize,
                              CreatorResult* result, const CFSStructureISOFS* isoBridge = nullptr);

}  // namespace udf
