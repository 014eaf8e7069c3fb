#pragma once

#include "udf/model/CFSStructureVDS.h"

class GeneratorParameters;

namespace udf {

class CFSStructureComposite;
class CKVLState;
class CFSStructureISOFS;
class IPositionManager;
class CFSStructureLVI;
class CFSStructureVMSInfo;
class IFSStructureUDF;
class IPartition;
class ISerialisationProgress;
class IStructureTree;
struct CreatorLayoutRules;

// What the volume structure builder hands back. The reserve sequence lies in "Volume Structure"
// in the DVD-Video mode, else at the top level of the tree until the trailer takes it.
struct VolumeStructureParts {
  CFSStructureVMSInfo* multisessionInfo = nullptr;
  CFSStructureVDS* mainSequence = nullptr;
  CFSStructureVDS* reserveSequence = nullptr;
  CFSStructureISOFS* isoBridge = nullptr;
};

// Fills "Volume Structure": the UDF header, the main volume descriptor sequence at block 32, the
// integrity extent at block 128, in the DVD-Video mode the reserve sequence at block 192, the
// first anchor at block 256, the ISO 9660 bridge's meta data when the parameters ask for one,
// and a padding to the volume alignment. Blocks count from the header. references name what the
// descriptor sequences point at. With a technology state the header holds its anchor. False
// when the bridge cannot be prepared.
bool BuildVolumeStructure(IStructureTree* tree, CFSStructureComposite* volumeStructure,
                          const CFSStructureVDS::References& references,
                          IPartition* physicalPartition,
                          CFSStructureLVI* integrity, const GeneratorParameters& parameters,
                          const CreatorLayoutRules& rules,
                          ISerialisationProgress* serialisationProgress, VolumeStructureParts* parts,
                          const IPositionManager* pm = nullptr, CKVLState* technology = nullptr);

}  // namespace udf
