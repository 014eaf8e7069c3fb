#pragma once
#include <utility>
#include <vector>

class CFileItem;

namespace udf {

class CFSStructureAVDP;
class CFSStructureComposite;
class CFSStructureCompositeP;
class CFSStructureFileExtent;
class IFSStructureUDF;
class IFixateSectors;

// Every region the creator built, for the composer to arrange and the transfer item to serve.
// The structures belong to the structure tree; the record only points at them.
struct CreatorResult {
  CFSStructureComposite* volumeStructure = nullptr;
  CFSStructureComposite* sparingSection = nullptr;
  CFSStructureComposite* beforeMetadata = nullptr;
  CFSStructureCompositeP* metadata = nullptr;
  CFSStructureCompositeP* data = nullptr;
  CFSStructureCompositeP* freeSpace = nullptr;
  CFSStructureComposite* afterData = nullptr;
  CFSStructureCompositeP* spaceBitmapRegion = nullptr;
  CFSStructureComposite* trailer = nullptr;
  CFSStructureComposite* trailerLastEccBlock = nullptr;
  // The three multisession structures exist only for a continued disc with a fixed start. The
  // anchor and the recognition structure are in no tree until the composer places them.
  CFSStructureComposite* multisessionInfoSector = nullptr;
  CFSStructureAVDP* multisessionAnchor = nullptr;
  IFSStructureUDF* multisessionRecognition = nullptr;
  // The zero-length padding at which the physical partition begins.
  IFSStructureUDF* partitionStartPadding = nullptr;
  // Owned by whoever holds the record.
  IFixateSectors* fixation = nullptr;
  // One pair per file extent, in placement order.
  std::vector<std::pair<CFileItem*, CFSStructureFileExtent*>> fileExtents;
};

}  // namespace udf
