/*
 * Creates three separate structures for a continued session and hands them back through the
 * result: a composite with the multisession information, an anchor and a recognition structure.
 * None of them is placed here. The anchor refers to the session's two descriptor sequences, so
 * those must be built first.
 */
#include "udf/creator/BuildMultisessionSectors.h"

#include "udf/bridge/CFSStructureISOPVD.h"
#include "udf/creator/CreatorPaddings.h"
#include "udf/creator/CreatorResult.h"
#include "udf/model/CFSStructureAVDP.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureVMSInfo.h"
#include "udf/model/CFSStructureVSDS.h"
#include "udf/settings/GeneratorParameters.h"

namespace udf {

void BuildMultisessionSectors(IStructureTree* tree, const GeneratorParameters& parameters,
                              const CFSStructureVMSInfo& multisessionInfo,
                              const CFSStructureVDS* mainSequence,
                              const CFSStructureVDS* reserveSequence,
                              ISerialisationProgress* serialisationProgress, int64_t blockSize,
                              CreatorResult* result, const CFSStructureISOFS* isoBridge) {
  auto* sector =
      new CFSStructureComposite(tree, L"Virtual Multisession Info Sector", serialisationProgress);
  // BuildUDFHeader adds its multisession information to the header, so this sector takes a copy
  // and no structure gets two parents.
  sector->Add(multisessionInfo.Clone());
  AddBoundaryPadding(*sector, blockSize);
  result->multisessionInfoSector = sector;
  result->multisessionAnchor =
      new CFSStructureAVDP(&parameters.revisionFields, mainSequence, reserveSequence);
  if (isoBridge) {
    result->multisessionRecognition = new CFSStructureISOPVD(isoBridge);
  } else {
    result->multisessionRecognition = new CFSStructureVSDS(parameters.revisionFields.revision);
  }
}

}  // namespace udf
