/*
 * Assembles the front of the volume, from the header to the first anchor and, when asked for, the
 * ISO 9660 bridge. The bridge is prepared first because the header takes its volume descriptors
 * from it. The two descriptor sequences are created next, since the anchor needs both even when
 * the reserve sequence is placed elsewhere. All fixed positions are counted from the header.
 */
#include "udf/creator/BuildVolumeStructure.h"

#include "udf/bridge/CFSStructureISOFS.h"
#include "udf/creator/BuildUDFHeader.h"
#include "udf/model/CFSStructureAVDP.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureLVI.h"
#include "udf/creator/CreatorLayoutRules.h"
#include "udf/creator/CreatorPaddings.h"
#include "udf/settings/GeneratorParameters.h"

namespace udf {

namespace {

constexpr int64_t kIntegrityBlock = 128;
constexpr int64_t kDvdVideoReserveBlock = 192;
constexpr int64_t kFirstAnchorBlock = 256;

// Called twice with the same arguments, so that the main and the reserve sequence describe the
// same volume while each has a place of its own.
CFSStructureVDS* NewSequence(const CFSStructureVDS::References& references,
                             IPartition* physicalPartition,
                             const GeneratorParameters& parameters,
                             const CreatorLayoutRules& rules) {
  return new CFSStructureVDS(&parameters.revisionFields, GetVolumeDescriptorRules(rules, parameters),
                             parameters.preparationTime, parameters.osClass, parameters.volumeId,
                             references, physicalPartition, parameters.duplicateMetaData);
}

// The tree owns the bridge from here on, also when it cannot be prepared.
CFSStructureISOFS* NewISOBridge(IStructureTree* tree, const GeneratorParameters& parameters) {
  if (!parameters.isoBridgeSource) return nullptr;
  // The bridge gets its own copy of the source, which leaves the one in the parameters usable for
  // another build.
  auto* bridge = new CFSStructureISOFS(std::make_unique<ISOBridgeSource>(*parameters.isoBridgeSource));
  tree->add(nullptr, bridge, 0);
  return bridge;
}

}  // namespace

bool BuildVolumeStructure(IStructureTree* tree, CFSStructureComposite* volumeStructure,
                          const CFSStructureVDS::References& references,
                          IPartition* physicalPartition,
                          CFSStructureLVI* integrity, const GeneratorParameters& parameters,
                          const CreatorLayoutRules& rules,
                          ISerialisationProgress* serialisationProgress, VolumeStructureParts* parts,
                          const IPositionManager* pm, CKVLState* technology) {
  const int64_t blockSize = rules.blockSize;
  CFSStructureISOFS* isoBridge = nullptr;
  if (parameters.createIsoBridge) {
    isoBridge = NewISOBridge(tree, parameters);
    // A bridge that was requested but has no source, no position manager or a failed preparation
    // ends the build here, before volumeStructure or parts is touched.
    if (!isoBridge || !pm || !isoBridge->PrepareISO(*pm, blockSize)) return false;
  }
  CFSStructureVMSInfo* multisessionInfo = nullptr;
  CFSStructureComposite* header =
      BuildUDFHeader(tree, &multisessionInfo, rules.revision, parameters.nextWritableAddress,
                     parameters.discTypeMask, serialisationProgress, blockSize, isoBridge,
                     technology);
  CFSStructureVDS* mainSequence = NewSequence(references, physicalPartition, parameters, rules);
  tree->add(nullptr, mainSequence, 0);
  CFSStructureVDS* reserveSequence = NewSequence(references, physicalPartition, parameters, rules);
  // The tree owns the reserve sequence from here on, whichever region takes it later.
  tree->add(nullptr, reserveSequence, 0);

  volumeStructure->Add(header);
  volumeStructure->Add(mainSequence);
  // The main sequence starts at block 32, so it has 96 blocks before the integrity structure at
  // block 128.
  AddPaddingUpTo(*volumeStructure, header, kIntegrityBlock * blockSize);
  volumeStructure->Add(integrity);
  // In the other modes BuildTrailer places the reserve sequence, under the opposite test.
  if (rules.specialMode == kModeDVDVideo) {
    AddPaddingUpTo(*volumeStructure, header, kDvdVideoReserveBlock * blockSize);
    volumeStructure->Add(reserveSequence);
  }
  AddPaddingUpTo(*volumeStructure, header, kFirstAnchorBlock * blockSize);
  volumeStructure->Add(
      new CFSStructureAVDP(&parameters.revisionFields, mainSequence, reserveSequence));
  // The anchor takes block 256, one of the places where UDF readers look for it, so the bridge can
  // only come after it.
  if (isoBridge) volumeStructure->Add(isoBridge);
  // With an alignment of 16 blocks and no bridge, the 257 blocks up to and including the anchor
  // are padded to 272.
  AddBoundaryPaddingFrom(*volumeStructure, header, rules.volumeAlignment * blockSize);

  *parts = VolumeStructureParts{multisessionInfo, mainSequence, reserveSequence, isoBridge};
  return true;
}

}  // namespace udf
