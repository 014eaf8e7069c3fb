/*
 * Writes an anchor that locates both volume descriptor sequences by block number and one shared
 * length. Write asks the position manager afresh on each call, so the positions must be settled
 * beforehand. The 32-bit checks and the overlap check come before the descriptor is built, so a
 * layout they refuse sends nothing to the receiver.
 */
#include "udf/model/CFSStructureAVDP.h"

#include <string>

#include "udf/model/CFSStructureVDS.h"
#include "udf/descriptors/CUDF_AnchorVolumeDescriptor.h"
#include "udf/descriptors/DescriptorTagRules.h"
#include "udf/model/DescriptorWrite.h"
#include "udf/model/IPositionManager.h"
#include "udf/creator/LayoutFault.h"
#include "udf/model/StructureBlocks.h"

namespace udf {

namespace {

constexpr const wchar_t* kSourceFile = L"CFSStructureAVDP";
constexpr const char* kWriteMethod = "CFSStructureAVDP::Write()";
constexpr int32_t kSerialiseLine = 51;

// Binds the method and file names for the 32-bit checks; the caller passes its own __LINE__, so
// the reported line is that of the failing value.
uint32_t Require32(int64_t value, const char* what, int32_t line) {
  return RequireUint32(value, what, kWriteMethod, kSourceFile, line);
}

}  // namespace

CFSStructureAVDP::CFSStructureAVDP(const RevisionFields* revisionFields,
                                   const CFSStructureVDS* mainSequence,
                                   const CFSStructureVDS* reserveSequence)
    : CFSStructureUDF(L"Anchor Volume Descriptor Pointer"),
      m_revisionFields(revisionFields),
      m_mainSequence(mainSequence),
      m_reserveSequence(reserveSequence) {
  // Write dereferences all three pointers without testing them, so a null one has to be stopped
  // here.
  if (!m_revisionFields || !m_mainSequence || !m_reserveSequence) {
    RaiseLayoutFault("an anchor needs the revision fields and both volume descriptor sequences at "
                     "CFSStructureAVDP::CFSStructureAVDP()",
                     kSourceFile, __LINE__);
  }
}

// One block whatever the layout, so the size is known before any position is.
int64_t CFSStructureAVDP::GetSize(const IPositionManager&, int64_t blockSize) const {
  return blockSize;
}

bool CFSStructureAVDP::Write(const IPositionManager& pm, IDataReceiver& receiver,
                             int64_t blockSize) {
  // The reserve extent takes the main one's length: the two sequences are built alike.
  const uint32_t length = Require32(m_mainSequence->GetSize(pm, blockSize),
                                    "length of the volume descriptor sequence", __LINE__);
  const uint32_t mainBlock = Require32(GetStructureBlock(*m_mainSequence, pm, blockSize),
                                       "block of the main volume descriptor sequence", __LINE__);
  const uint32_t reserveBlock = Require32(GetStructureBlock(*m_reserveSequence, pm, blockSize),
                                          "block of the reserve volume descriptor sequence", __LINE__);
  // The anchor carries its own block number, so its bytes depend on where it lies and anchors at
  // different positions differ.
  const uint32_t ownBlock =
      Require32(GetStructureBlock(*this, pm, blockSize), "block of the anchor", __LINE__);
  RequireSequencesApart(pm, blockSize);

  CUDF_AnchorVolumeDescriptor anchor(ownBlock, mainBlock, reserveBlock, length,
                                     GetTagSerialFlag(m_revisionFields->specialMode));
  // The version follows the revision and has to be set before the descriptor is serialised below.
  anchor.SetVersion(GetDescriptorVersion(m_revisionFields->revision));
  return WriteDescriptorStructure(anchor, GetSize(pm, blockSize), receiver, kSourceFile,
                                  kSerialiseLine);
}

// The reserve sequence is the copy a reader turns to when the main one cannot be read, so the
// two must not share a sector.
void CFSStructureAVDP::RequireSequencesApart(const IPositionManager& pm, int64_t blockSize) const {
  // Ranges are in bytes with the end excluded: a main sequence from 65536 to 98304 and a reserve
  // starting at 98304 touch but pass, while a reserve starting at 96256 is refused. The same
  // non-empty sequence given for both roles overlaps itself and is refused too.
  const int64_t mainStart = pm.GetPosition(m_mainSequence);
  const int64_t mainEnd = mainStart + m_mainSequence->GetSize(pm, blockSize);
  const int64_t reserveStart = pm.GetPosition(m_reserveSequence);
  const int64_t reserveEnd = reserveStart + m_reserveSequence->GetSize(pm, blockSize);
  if (mainStart < reserveEnd && reserveStart < mainEnd) {
    RaiseLayoutFault("the main volume descriptor sequence at byte " + std::to_string(mainStart) +
                         " overlaps the reserve sequence at byte " + std::to_string(reserveStart) +
                         " at " + kWriteMethod,
                     kSourceFile, __LINE__);
  }
}

}  // namespace udf
