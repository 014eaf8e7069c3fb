#pragma once
#include <vector>
#include <cstdint>

class GeneratorParameters;

namespace udf {

class CFSStructureComposite;
class CKVLState;
class CFSStructureVAT;
class CFSStructureVDS;
class IFSStructureUDF;
class IPartition;
struct CreatorLayoutRules;

// What a volume with a virtual partition adds to its trailer: the table, and copies of its file
// entry (all with one unique id) in the last blocks, where readers look for them.
struct VirtualTrailer {
  CFSStructureVAT* vat = nullptr;
  IPartition* physicalPartition = nullptr;
  uint64_t uniqueId = 0;
};

// Fills the two trailer composites: the reserve sequence (but in the DVD-Video mode, where the
// volume structure holds it), the second sparing table when there is one, a padding to an ECC
// block, then the run of anchors whose last E (the ECC block length) make up "Trailer (last ECC
// block)". The run is 256 + E anchors long, 256 in the pseudo-overwrite modes, so that an anchor
// lies 256 blocks before the end of the volume and one in its last block.
// A later session on a dual-layer DVD-R written with layer jumps also gets, in front of the run,
// the ECC blocks that the drive remaps to the medium's anchor sectors: three of anchors, or two
// and one of the table's entry for a virtual partition. They are appended to remaps as well.
// With a technology state the last ECC block alternates technology anchors and anchors.
void BuildTrailer(CFSStructureComposite* trailer, CFSStructureComposite* trailerLastEccBlock,
                  const GeneratorParameters& parameters, const CreatorLayoutRules& rules,
                  CFSStructureVDS* mainSequence, CFSStructureVDS* reserveSequence,
                  IFSStructureUDF* secondSparingTable,
                  const VirtualTrailer* virtualTrailer = nullptr,
                  std::vector<IFSStructureUDF*>* remaps = nullptr,
                  CKVLState* technology = nullptr);

}  // namespace udf
