/*
 * Builds the first 32 blocks of the volume as one composite, filled from front to back. Positions
 * are reached by padding up to an offset counted from the first child, so each structure must end
 * before the next offset. The multisession information is both added to the header and handed to
 * the caller, who can refer to it later.
 */
#include "udf/creator/BuildUDFHeader.h"

#include "kelvane/CFSStructureKVLTAS.h"
#include "kelvane/CKVLState.h"
#include "udf/bridge/CFSStructureISOPVD.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureVMSInfo.h"
#include "udf/model/CFSStructureVSDS.h"
#include "udf/creator/CreatorPaddings.h"

namespace udf {

namespace {
constexpr int64_t kReservedBlocks = 15;
constexpr int64_t kRecognitionBlock = 16;
constexpr int64_t kHeaderBlocks = 32;
// Readers find the technology's anchor here, behind the 52-byte multisession information.
constexpr int64_t kTechnologyAnchorOffset = 64;
}  // namespace

CFSStructureComposite* BuildUDFHeader(IStructureTree* tree, CFSStructureVMSInfo** multisessionInfo,
                                      UdfRevision revision, IFakedNextWritableAddress* provider,
                                      uint32_t discTypeMask,
                                      ISerialisationProgress* serialisationProgress,
                                      int64_t blockSize, const CFSStructureISOFS* isoBridge,
                                      CKVLState* technology) {
  auto* header = new CFSStructureComposite(tree, L"UDF Header", serialisationProgress);
  // The offsets below count from this padding, which is the header's first child.
  CFSStructurePad* reserved = AddPadding(*header, new FixedPadding(kReservedBlocks * blockSize));
  *multisessionInfo = new CFSStructureVMSInfo(provider, discTypeMask);
  header->Add(*multisessionInfo);
  if (technology) {
    // With 2048-byte blocks the anchor starts at byte 30784, which is 15 * 2048 + 64.
    AddPaddingUpTo(*header, reserved, kReservedBlocks * blockSize + kTechnologyAnchorOffset);
    header->Add(technology->CreateTAS());
  }
  AddPaddingUpTo(*header, reserved, kRecognitionBlock * blockSize);
  if (isoBridge) header->Add(new CFSStructureISOPVD(isoBridge));
  header->Add(new CFSStructureVSDS(revision));
  // The volume descriptors and the recognition sequence share blocks 16 to 31 and must fit there
  // together, since the main descriptor sequence follows directly at block 32.
  AddPaddingUpTo(*header, reserved, kHeaderBlocks * blockSize);
  return header;
}

}  // namespace udf
