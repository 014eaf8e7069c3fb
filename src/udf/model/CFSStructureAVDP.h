#pragma once
#include "udf/model/CFSStructureUDF.h"
#include "udf/descriptors/RevisionFields.h"

namespace udf {

class CFSStructureVDS;

// One anchor volume descriptor pointer, a block long, pointing at the main and the reserve
// volume descriptor sequence. Where the anchors lie and how many there are is the creator's
// choice.
class CFSStructureAVDP : public CFSStructureUDF {
 public:
  // Nothing is owned. A missing revision record or sequence is refused here
  // (std::invalid_argument, after a fatal entry on the error list).
  CFSStructureAVDP(const RevisionFields* revisionFields, const CFSStructureVDS* mainSequence,
                   const CFSStructureVDS* reserveSequence);

  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  // Sequences that overlap, and a block or length that a 32-bit field cannot hold, are layout
  // faults: a reader would find no intact copy, or another place than the sequence.
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  void RequireSequencesApart(const IPositionManager& pm, int64_t blockSize) const;

  const RevisionFields* m_revisionFields;
  const CFSStructureVDS* m_mainSequence;
  const CFSStructureVDS* m_reserveSequence;
};

}  // namespace udf
