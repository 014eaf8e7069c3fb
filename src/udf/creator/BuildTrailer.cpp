/*
 * Appends the end of a volume to two composites, the second of which continues the anchor run
 * begun in the first. The reserve sequence, the virtual table and the sparing table come first,
 * padded to an ECC block, then any remapped ECC blocks, then the run. The run's length is settled
 * before it is shared out, so blocks given to one part are taken from another. With a virtual
 * partition the whole run goes into the first composite and the second gets nothing.
 */
#include "udf/creator/BuildTrailer.h"

#include "kelvane/CFSStructureKVLTAS.h"
#include "kelvane/CKVLState.h"
#include "udf/model/CFSStructureAVDP.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureLJRRemapECC.h"
#include "vexaerr/DiscMediaType.h"
#include "udf/creator/CreatorLayoutRules.h"
#include "udf/creator/CreatorPaddings.h"
#include "udf/creator/CreateVATICBEntry.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureVAT.h"
#include "udf/model/FileEntryTimes.h"
#include "udf/settings/GeneratorParameters.h"

namespace udf {

namespace {

constexpr int64_t kAnchorDistance = 256;

void AddAnchors(CFSStructureComposite& composite, int64_t count,
                const GeneratorParameters& parameters, CFSStructureVDS* mainSequence,
                CFSStructureVDS* reserveSequence) {
  // Every anchor is a structure of its own: nothing is shared between the copies.
  for (int64_t index = 0; index < count; ++index) {
    composite.Add(new CFSStructureAVDP(&parameters.revisionFields, mainSequence, reserveSequence));
  }
}

// Each pair fills two blocks, so the volume's last block still holds an anchor.
void AddTechnologyAnchorPairs(CFSStructureComposite& composite, int64_t pairs,
                              const GeneratorParameters& parameters,
                              CFSStructureVDS* mainSequence, CFSStructureVDS* reserveSequence,
                              CKVLState& technology, int64_t blockSize) {
  // For an ECC block length of 16 the caller asks for 8 pairs, which take the place of 16 plain
  // anchors. The padding fills the rest of the technology anchor's block, so that the anchor after
  // it starts on a block of its own.
  for (int64_t index = 0; index < pairs; ++index) {
    composite.Add(technology.CreateTAS());
    AddBoundaryPadding(composite, blockSize);
    composite.Add(new CFSStructureAVDP(&parameters.revisionFields, mainSequence, reserveSequence));
  }
}

// With an ECC block length of 16 the run is 272 blocks, and the block 256 before its last one is
// the 16th of the run, still an anchor. The pseudo-overwrite modes drop the extra ECC block and
// get 256.
int64_t AnchorRunLength(const CreatorLayoutRules& rules) {
  const bool pseudoOverwrite =
      rules.specialMode == kModeBD_VIDEO_BDR_LOW || rules.specialMode == kModePseudoOverWrite;
  return pseudoOverwrite ? kAnchorDistance : kAnchorDistance + rules.eccBlockLength;
}

// The last E + 2 blocks hold the table's entry, the rest of the run anchors.
void AddVirtualAnchorRun(CFSStructureComposite& trailer, int64_t runLength,
                         const GeneratorParameters& parameters, const CreatorLayoutRules& rules,
                         CFSStructureVDS* mainSequence, CFSStructureVDS* reserveSequence,
                         const VirtualTrailer& virtualTrailer) {
  // For a run of 272 blocks and an ECC block length of 16 this gives 18 entries behind 254
  // anchors. The run must be at least this long: a negative anchor count adds nothing, and the
  // entries alone would then exceed the run.
  const int64_t entryCopies = rules.eccBlockLength + 2;
  AddAnchors(trailer, runLength - entryCopies, parameters, mainSequence, reserveSequence);
  const FileEntryTimes times = FileEntryTimes::AllAt(parameters.preparationTime);
  for (int64_t index = 0; index < entryCopies; ++index) {
    trailer.Add(CreateVATICBEntry(virtualTrailer.physicalPartition, parameters, times,
                                  virtualTrailer.uniqueId, virtualTrailer.vat));
  }
}

// The disc type is compared as a whole, so a mask with a further medium bit set does not qualify.
// A session that starts at sector 0 gets no remaps.
bool RemapsAnchors(const GeneratorParameters& parameters) {
  return parameters.ljr && parameters.discTypeMask == kMediumDvdRDl &&
         parameters.sessionStart.GetSector() > 0;
}

void AddRemaps(CFSStructureComposite& trailer, const GeneratorParameters& parameters,
               const CreatorLayoutRules& rules, CFSStructureVDS* mainSequence,
               CFSStructureVDS* reserveSequence, const VirtualTrailer* virtualTrailer,
               std::vector<IFSStructureUDF*>* remaps) {
  // Both cases come to three ECC blocks, since the table's entry takes the place of the third
  // anchor.
  const int64_t anchors = virtualTrailer ? 2 : 3;
  auto add = [&](IFSStructureUDF* structure, bool repeat) {
    auto* remap =
        new CFSStructureLJRRemapECC(structure, rules.eccBlockLength, rules.blockSize, repeat);
    trailer.Add(remap);
    // The list receives the same pointer that the trailer was given, not a copy.
    if (remaps) remaps->push_back(remap);
  };
  for (int64_t index = 0; index < anchors; ++index)
    add(new CFSStructureAVDP(&parameters.revisionFields, mainSequence, reserveSequence), false);
  if (virtualTrailer) {
    add(CreateVATICBEntry(virtualTrailer->physicalPartition, parameters,
                          FileEntryTimes::AllAt(parameters.preparationTime),
                          virtualTrailer->uniqueId, virtualTrailer->vat),
        true);
  }
}

}  // namespace

void BuildTrailer(CFSStructureComposite* trailer, CFSStructureComposite* trailerLastEccBlock,
                  const GeneratorParameters& parameters, const CreatorLayoutRules& rules,
                  CFSStructureVDS* mainSequence, CFSStructureVDS* reserveSequence,
                  IFSStructureUDF* secondSparingTable, const VirtualTrailer* virtualTrailer,
                  std::vector<IFSStructureUDF*>* remaps, CKVLState* technology) {
  const int64_t blockSize = rules.blockSize;
  // BuildVolumeStructure makes the same test to place this sequence at block 192. The two must
  // agree, or the sequence would be added twice or not at all.
  if (rules.specialMode != kModeDVDVideo) trailer->Add(reserveSequence);
  if (virtualTrailer) {
    trailer->Add(virtualTrailer->vat);
    AddBoundaryPadding(*trailer, blockSize);
  }
  if (secondSparingTable) {
    trailer->Add(secondSparingTable);
    AddBoundaryPadding(*trailer, blockSize);
  }
  // The remapped structures that may follow are each built for a whole ECC block, so they have to
  // begin on an ECC boundary.
  AddBoundaryPadding(*trailer, rules.eccBlockLength * blockSize);
  if (RemapsAnchors(parameters))
    AddRemaps(*trailer, parameters, rules, mainSequence, reserveSequence, virtualTrailer, remaps);
  if (virtualTrailer) {
    AddVirtualAnchorRun(*trailer, AnchorRunLength(rules), parameters, rules, mainSequence,
                        reserveSequence, *virtualTrailer);
    return;
  }
  const int64_t lastEccAnchors = rules.eccBlockLength;
  // With an ECC block length of 16, 256 of the 272 anchors go here and 16 into the last ECC block;
  // in the pseudo-overwrite modes the split is 240 and 16.
  AddAnchors(*trailer, AnchorRunLength(rules) - lastEccAnchors, parameters, mainSequence,
             reserveSequence);
  if (technology) {
    AddTechnologyAnchorPairs(*trailerLastEccBlock, lastEccAnchors / 2, parameters, mainSequence,
                             reserveSequence, *technology, blockSize);
    return;
  }
  AddAnchors(*trailerLastEccBlock, lastEccAnchors, parameters, mainSequence, reserveSequence);
}

}  // namespace udf
